/*
 * Scales the unit-range factors of easing_curves to a caller's start and end. The plain functions
 * return start plus the range times the factor; those ending in D return the range times the
 * slope, so start counts there only through the difference. The two getters at the end pass an
 * Ease value to easing_lookup instead of computing anything. No state is kept between calls, and
 * value is progress, not seconds. Nothing is checked here, so the curve alone decides what happens
 * to progress outside 0 to 1.
 */
#include "helpers/easing_function.h"

#include "helpers/easing_curves.h"
#include "helpers/easing_lookup.h"

// Progress is not clamped: from 10 to 20, value 0.5 gives 12.5 and value 2 runs on to 50.
float EasingFunction::EaseInQuad(float start, float end, float value) {
  return start + (end - start) * easing_curves::InQuad(value);
}

// The parabola peaks at value 1 and then falls, so value 2 is back at start; clamp first if a
// frame can overrun.
float EasingFunction::EaseOutQuad(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutQuad(value);
}

float EasingFunction::EaseInOutQuad(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutQuad(value);
}

float EasingFunction::EaseInCubic(float start, float end, float value) {
  return start + (end - start) * easing_curves::InCubic(value);
}

// The odd power keeps rising past 1, unlike the quadratic and quartic out curves: value 2 has
// factor 2.
float EasingFunction::EaseOutCubic(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutCubic(value);
}

float EasingFunction::EaseInOutCubic(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutCubic(value);
}

float EasingFunction::EaseInQuart(float start, float end, float value) {
  return start + (end - start) * easing_curves::InQuart(value);
}

float EasingFunction::EaseOutQuart(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutQuart(value);
}

float EasingFunction::EaseInOutQuart(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutQuart(value);
}

float EasingFunction::EaseInQuint(float start, float end, float value) {
  return start + (end - start) * easing_curves::InQuint(value);
}

float EasingFunction::EaseOutQuint(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutQuint(value);
}

float EasingFunction::EaseInOutQuint(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutQuint(value);
}

float EasingFunction::EaseInSine(float start, float end, float value) {
  return start + (end - start) * easing_curves::InSine(value);
}

float EasingFunction::EaseOutSine(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutSine(value);
}

float EasingFunction::EaseInOutSine(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutSine(value);
}

// A move from 0 to 1024 begins at 1, not 0, but ends exactly on 1024.
float EasingFunction::EaseInExpo(float start, float end, float value) {
  return start + (end - start) * easing_curves::InExpo(value);
}

float EasingFunction::EaseOutExpo(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutExpo(value);
}

// Both ends miss by 1/2048 of the range, so assign the target directly where it must be reached
// exactly.
float EasingFunction::EaseInOutExpo(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutExpo(value);
}

// Progress just over 1 already makes the root NaN, and the result is NaN even when start equals
// end, since 0 times NaN is NaN.
float EasingFunction::EaseInCirc(float start, float end, float value) {
  return start + (end - start) * easing_curves::InCirc(value);
}

float EasingFunction::EaseOutCirc(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutCirc(value);
}

// Working on half-width arcs keeps the root real for values from -0.5 to 1.5.
float EasingFunction::EaseInOutCirc(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutCirc(value);
}

// The curve clamps, so late or negative progress rests on end or start.
float EasingFunction::Linear(float start, float end, float value) {
  return start + (end - start) * easing_curves::Linear(value);
}

float EasingFunction::Spring(float start, float end, float value) {
  return start + (end - start) * easing_curves::Spring(value);
}

float EasingFunction::EaseInBounce(float start, float end, float value) {
  return start + (end - start) * easing_curves::InBounce(value);
}

// From 0 to 100 this touches 100 at about 0.364, 0.727, 0.909 and 1, dipping to 75, 93.75 and
// about 98.4 between them.
float EasingFunction::EaseOutBounce(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutBounce(value);
}

float EasingFunction::EaseInOutBounce(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutBounce(value);
}

// Backs away before moving forward: from 0 to 100, value 0.5 gives about -8.8, so the receiver
// must accept results outside the range.
float EasingFunction::EaseInBack(float start, float end, float value) {
  return start + (end - start) * easing_curves::InBack(value);
}

float EasingFunction::EaseOutBack(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutBack(value);
}

float EasingFunction::EaseInOutBack(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutBack(value);
}

// Swings to both sides of start while growing: from 0 to 64, value 0.5 gives about -1.
float EasingFunction::EaseInElastic(float start, float end, float value) {
  return start + (end - start) * easing_curves::InElastic(value);
}

float EasingFunction::EaseOutElastic(float start, float end, float value) {
  return start + (end - start) * easing_curves::OutElastic(value);
}

float EasingFunction::EaseInOutElastic(float start, float end, float value) {
  return start + (end - start) * easing_curves::InOutElastic(value);
}

// The slope is per unit of value; divide by the duration for speed. From 0 to 10 at value 0.5 it
// is 10, or 5 per second over two seconds.
float EasingFunction::EaseInQuadD(float start, float end, float value) {
  return (end - start) * easing_curves::InQuadD(value);
}

float EasingFunction::EaseOutQuadD(float start, float end, float value) {
  return (end - start) * easing_curves::OutQuadD(value);
}

// From 0 to 10 at value 0.25 this returns 5, while the slope in value itself is 10.
float EasingFunction::EaseInOutQuadD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutQuadD(value);
}

float EasingFunction::EaseInCubicD(float start, float end, float value) {
  return (end - start) * easing_curves::InCubicD(value);
}

float EasingFunction::EaseOutCubicD(float start, float end, float value) {
  return (end - start) * easing_curves::OutCubicD(value);
}

float EasingFunction::EaseInOutCubicD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutCubicD(value);
}

float EasingFunction::EaseInQuartD(float start, float end, float value) {
  return (end - start) * easing_curves::InQuartD(value);
}

float EasingFunction::EaseOutQuartD(float start, float end, float value) {
  return (end - start) * easing_curves::OutQuartD(value);
}

float EasingFunction::EaseInOutQuartD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutQuartD(value);
}

float EasingFunction::EaseInQuintD(float start, float end, float value) {
  return (end - start) * easing_curves::InQuintD(value);
}

float EasingFunction::EaseOutQuintD(float start, float end, float value) {
  return (end - start) * easing_curves::OutQuintD(value);
}

float EasingFunction::EaseInOutQuintD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutQuintD(value);
}

float EasingFunction::EaseInSineD(float start, float end, float value) {
  return (end - start) * easing_curves::InSineD(value);
}

float EasingFunction::EaseOutSineD(float start, float end, float value) {
  return (end - start) * easing_curves::OutSineD(value);
}

// Already the slope in value, so it must not be doubled like the other in-out forms.
float EasingFunction::EaseInOutSineD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutSineD(value);
}

float EasingFunction::EaseInExpoD(float start, float end, float value) {
  return (end - start) * easing_curves::InExpoD(value);
}

float EasingFunction::EaseOutExpoD(float start, float end, float value) {
  return (end - start) * easing_curves::OutExpoD(value);
}

float EasingFunction::EaseInOutExpoD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutExpoD(value);
}

// Grows without bound towards value 1, where the division by zero gives infinity for a nonzero
// range.
float EasingFunction::EaseInCircD(float start, float end, float value) {
  return (end - start) * easing_curves::InCircD(value);
}

float EasingFunction::EaseOutCircD(float start, float end, float value) {
  return (end - start) * easing_curves::OutCircD(value);
}

// The steep point is in the middle here: value 0.5 gives infinity for a nonzero range.
float EasingFunction::EaseInOutCircD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutCircD(value);
}

float EasingFunction::LinearD(float start, float end, float value) {
  return (end - start) * easing_curves::LinearD(value);
}

// Ends on a slope of -0.2 times the range, because the spring settles onto end from beyond it.
float EasingFunction::SpringD(float start, float end, float value) {
  return (end - start) * easing_curves::SpringD(value);
}

float EasingFunction::EaseInBounceD(float start, float end, float value) {
  return (end - start) * easing_curves::InBounceD(value);
}

// Jumps at every bounce: near value 0.364 the factor flips from 5.5 to -2.75, so do not expect a
// smooth speed.
float EasingFunction::EaseOutBounceD(float start, float end, float value) {
  return (end - start) * easing_curves::OutBounceD(value);
}

float EasingFunction::EaseInOutBounceD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutBounceD(value);
}

// Negative until value is about 0.42, while the curve is still backing away from start.
float EasingFunction::EaseInBackD(float start, float end, float value) {
  return (end - start) * easing_curves::InBackD(value);
}

float EasingFunction::EaseOutBackD(float start, float end, float value) {
  return (end - start) * easing_curves::OutBackD(value);
}

float EasingFunction::EaseInOutBackD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutBackD(value);
}

// Uses the wave formula at the ends too: value 1 gives about 6.93 times the range, not zero.
float EasingFunction::EaseInElasticD(float start, float end, float value) {
  return (end - start) * easing_curves::InElasticD(value);
}

float EasingFunction::EaseOutElasticD(float start, float end, float value) {
  return (end - start) * easing_curves::OutElasticD(value);
}

float EasingFunction::EaseInOutElasticD(float start, float end, float value) {
  return (end - start) * easing_curves::InOutElasticD(value);
}

// Shares its lookup with the derivative getter; only the flag differs, so the same Ease passed to
// both asks for a matching pair.
EasingFunction::Function EasingFunction::GetEasingFunction(Ease easingFunction) {
  return easing_lookup::Find<EasingFunction>(easingFunction, /*derivative=*/false);
}

EasingFunction::Function EasingFunction::GetEasingFunctionDerivative(Ease easingFunction) {
  return easing_lookup::Find<EasingFunction>(easingFunction, /*derivative=*/true);
}
