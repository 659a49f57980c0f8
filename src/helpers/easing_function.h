/*
 * Eases one float from a start to an end by a progress value, and pairs every curve with a
 * function for its slope. Code can call a curve directly, or turn an Ease number into a callable
 * and run that with start, end and the current progress. Nothing is remembered between calls, so
 * the caller owns the clock and must advance, and usually clamp, the progress itself.
 */
#pragma once
// Easing curves on single floats: the vector family plus the elastic curves.
#include <cstdint>
#include <functional>

class EasingFunction {
 public:
  // Stored by the snapping scroll view: never renumber.
  enum class Ease : int32_t {
    // Up to 20 the values run In, Out, InOut per family: 10 / 3 is family 3 (Quint), remainder 1,
    // so Out.
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    // These two have no in or out forms and break the run of threes: 23 is an In curve although 23
    // % 3 is 2.
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    // Append new curves after 31, so that numbers already stored keep their meaning.
    EaseInOutElastic = 31,
  };

  using Function = std::function<float(float start, float end, float value)>;

  // ln 2 as a 32-bit float; the exponential derivatives are multiples of it.
  static constexpr float NATURAL_LOG_OF_2 = 0.6931471824645996f;

  // Curves: start + (end - start) * f(value). Only Linear and Spring clamp value.
  static float EaseInQuad(float start, float end, float value);
  static float EaseOutQuad(float start, float end, float value);
  static float EaseInOutQuad(float start, float end, float value);
  static float EaseInCubic(float start, float end, float value);
  static float EaseOutCubic(float start, float end, float value);
  static float EaseInOutCubic(float start, float end, float value);
  static float EaseInQuart(float start, float end, float value);
  static float EaseOutQuart(float start, float end, float value);
  static float EaseInOutQuart(float start, float end, float value);
  static float EaseInQuint(float start, float end, float value);
  static float EaseOutQuint(float start, float end, float value);
  static float EaseInOutQuint(float start, float end, float value);
  static float EaseInSine(float start, float end, float value);
  static float EaseOutSine(float start, float end, float value);
  static float EaseInOutSine(float start, float end, float value);
  // Misses start slightly: from 0 to 1024 it gives 1 at value 0, and EaseOutExpo gives 1023 at
  // value 1. Set the final value explicitly where it must be exact.
  static float EaseInExpo(float start, float end, float value);
  static float EaseOutExpo(float start, float end, float value);
  static float EaseInOutExpo(float start, float end, float value);
  // Past value 1 the square root turns negative and the result is NaN, so clamp a last frame step
  // that overshoots.
  static float EaseInCirc(float start, float end, float value);
  static float EaseOutCirc(float start, float end, float value);
  static float EaseInOutCirc(float start, float end, float value);
  static float Linear(float start, float end, float value);
  // Runs past the end before settling: at value 0.5 the factor is already about 1.05.
  static float Spring(float start, float end, float value);
  static float EaseInBounce(float start, float end, float value);
  // Touches the end first at value 1 / 2.75, about 0.36, then falls back to 0.75 of the way; it
  // never passes the end.
  static float EaseOutBounce(float start, float end, float value);
  static float EaseInOutBounce(float start, float end, float value);
  // Dips about 10% of the range below start near value 0.42, so the result can leave the
  // start-to-end interval.
  static float EaseInBack(float start, float end, float value);
  static float EaseOutBack(float start, float end, float value);
  static float EaseInOutBack(float start, float end, float value);
  static float EaseInElastic(float start, float end, float value);
  static float EaseOutElastic(float start, float end, float value);
  static float EaseInOutElastic(float start, float end, float value);

  // Rate of change with respect to value. The in-out forms except
  // EaseInOutSineD give it with respect to the doubled progress 2 * value on
  // each half (half the slope in value); LinearD does not clamp.
  static float EaseInQuadD(float start, float end, float value);
  static float EaseOutQuadD(float start, float end, float value);
  // From 0 to 10 at value 0.25 this gives 5, while the true slope in value is 10.
  static float EaseInOutQuadD(float start, float end, float value);
  static float EaseInCubicD(float start, float end, float value);
  static float EaseOutCubicD(float start, float end, float value);
  static float EaseInOutCubicD(float start, float end, float value);
  static float EaseInQuartD(float start, float end, float value);
  static float EaseOutQuartD(float start, float end, float value);
  static float EaseInOutQuartD(float start, float end, float value);
  static float EaseInQuintD(float start, float end, float value);
  static float EaseOutQuintD(float start, float end, float value);
  static float EaseInOutQuintD(float start, float end, float value);
  static float EaseInSineD(float start, float end, float value);
  static float EaseOutSineD(float start, float end, float value);
  static float EaseInOutSineD(float start, float end, float value);
  static float EaseInExpoD(float start, float end, float value);
  static float EaseOutExpoD(float start, float end, float value);
  static float EaseInOutExpoD(float start, float end, float value);
  // Grows without bound towards value 1, where it divides by zero; EaseOutCircD does so at value
  // 0.
  static float EaseInCircD(float start, float end, float value);
  static float EaseOutCircD(float start, float end, float value);
  static float EaseInOutCircD(float start, float end, float value);
  static float LinearD(float start, float end, float value);
  // Clamps like Spring, so past value 1 it keeps returning the end slope, -0.2 of the range, not
  // zero.
  static float SpringD(float start, float end, float value);
  static float EaseInBounceD(float start, float end, float value);
  // Jumps at each bounce: at value 1 / 2.75 the factor flips from 5.5 to -2.75.
  static float EaseOutBounceD(float start, float end, float value);
  static float EaseInOutBounceD(float start, float end, float value);
  static float EaseInBackD(float start, float end, float value);
  static float EaseOutBackD(float start, float end, float value);
  static float EaseInOutBackD(float start, float end, float value);
  static float EaseInElasticD(float start, float end, float value);
  static float EaseOutElasticD(float start, float end, float value);
  static float EaseInOutElasticD(float start, float end, float value);

  // A new callable per call, so fetch it once per animation. Values outside
  // the enumeration give an empty function.
  static Function GetEasingFunction(Ease easingFunction);
  // Test the result before use when the number comes from stored data: calling an empty
  // std::function throws std::bad_function_call.
  static Function GetEasingFunctionDerivative(Ease easingFunction);
};
