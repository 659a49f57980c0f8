/*
 * Turns a progress value into a point between two vectors, or into the rate of change at that
 * point, with the curve chosen by name or by number. Code that knows its curve calls the static
 * method directly; code that holds an Ease gets a callable of the same signature from the lookup.
 * Position and rate methods pair up by name, the rate carrying a trailing D, and both take the
 * same start, end and value. Nothing is remembered between calls, so the caller keeps the progress
 * and passes all three arguments each time.
 */
#pragma once
// Easing curves on three-component vectors, eased per component with one
// shared progress, plus their derivatives and a lookup by curve number.
#include <cstdint>
#include <functional>

#include "engine/math.h"

// A new curve needs an Ease entry with an unused number, a position method and a D partner with
// the signature of Linear, and a row in easing_lookup::Find. Without the row everything still
// compiles, but the number looks up as an empty function.
class EasingFunctionV3 {
 public:
  // Stored by the snapping scroll view: never renumber.
  enum class Ease : int32_t {
    // Up to 20 the numbers run in threes (in, out, in-out), one family after another: EaseOutQuint
    // is the second form of the fourth family, 3 * 3 + 1 = 10.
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
    // Linear and Spring have a single form each, which shifts the pattern of threes: bounce starts
    // at 23 and back at 26. Because the enumeration is scoped, Linear and Spring can be entries
    // here and static methods of the class at the same time.
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    // The highest number the lookup knows for this class. The fixed int32_t type makes it well
    // defined to cast a stored integer such as 29 to Ease; it then simply matches no row.
    EaseInOutBack = 28,
  };

  using Function = std::function<engine::Vector3(engine::Vector3 start, engine::Vector3 end, float value)>;

  // ln 2 as a 32-bit float; the exponential derivatives are multiples of it.
  static constexpr float NATURAL_LOG_OF_2 = 0.6931471824645996f;

  // Curves: start + (end - start) * f(value). Only Linear and Spring clamp value.
  static engine::Vector3 EaseInQuad(engine::Vector3 start, engine::Vector3 end, float value);
  // start must stay the original starting point for the whole animation, not the previous result.
  // On a linear path from 0 to 10, value 0.75 gives 7.5, but with the earlier result 5 passed as
  // start it gives 5 + 5 * 0.75 = 8.75.
  static engine::Vector3 EaseOutQuad(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutQuad(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInCubic(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutCubic(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutCubic(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInQuart(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutQuart(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutQuart(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInQuint(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutQuint(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutQuint(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInSine(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutSine(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutSine(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInExpo(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutExpo(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutExpo(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInCirc(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutCirc(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutCirc(engine::Vector3 start, engine::Vector3 end, float value);
  // The lookup takes its function pointer type from the address of this method, so its signature
  // sets the one for all the curves, and an overload of Linear would make that address ambiguous.
  static engine::Vector3 Linear(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 Spring(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInBounce(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutBounce(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutBounce(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInBack(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutBack(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutBack(engine::Vector3 start, engine::Vector3 end, float value);

  // Rate of change with respect to value. The in-out forms except
  // EaseInOutSineD give it with respect to the doubled progress 2 * value on
  // each half (half the slope in value); LinearD does not clamp.
  static engine::Vector3 EaseInQuadD(engine::Vector3 start, engine::Vector3 end, float value);
  // When value is elapsed time divided by duration, divide the rate by the duration to get a
  // velocity: a rate of 20 over 0.5 seconds is 40 units per second.
  static engine::Vector3 EaseOutQuadD(engine::Vector3 start, engine::Vector3 end, float value);
  // For a velocity, double this before dividing by the duration: a result of 20 is 40 per unit of
  // value, and over 0.5 seconds that makes 80 units per second.
  static engine::Vector3 EaseInOutQuadD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInCubicD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutCubicD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutCubicD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInQuartD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutQuartD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutQuartD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInQuintD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutQuintD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutQuintD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInSineD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutSineD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutSineD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInExpoD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutExpoD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutExpoD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInCircD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutCircD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutCircD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 LinearD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 SpringD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInBounceD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutBounceD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutBounceD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInBackD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseOutBackD(engine::Vector3 start, engine::Vector3 end, float value);
  static engine::Vector3 EaseInOutBackD(engine::Vector3 start, engine::Vector3 end, float value);

  // A new callable per call, so fetch it once per animation. Values outside
  // the enumeration give an empty function.
  static Function GetEasingFunction(Ease easingFunction);
  // Takes the same numbers as GetEasingFunction. Calling an empty function throws
  // std::bad_function_call, so test the result first when the number comes from stored data.
  static Function GetEasingFunctionDerivative(Ease easingFunction);
};
