/*
 * Moves a vector from start towards end along a straight line, with an easing curve deciding how
 * far along it is for a given progress value. The arithmetic has two shapes: a position adds the
 * scaled displacement to start, a rate returns the scaled displacement alone. The curves
 * themselves live in easing_curves as scalar functions, so a change to one there changes the
 * vector result here too. No call keeps state, so calls may come in any order. The two lookups at
 * the end hand out these same methods as callables chosen by Ease number.
 */
#include "helpers/easing_function_v3.h"

#include "helpers/easing_curves.h"
#include "helpers/easing_lookup.h"

// Position on the path for the given progress. If InQuad yields 0.25, start (2, 0, 0) and end (10,
// 0, 4) give (2 + 8 * 0.25, 0, 4 * 0.25) = (4, 0, 1).
engine::Vector3 EasingFunctionV3::EaseInQuad(engine::Vector3 start, engine::Vector3 end, float value) {
  // The curve receives only value, not the vectors, so one factor scales x, y and z alike and the
  // point stays on the line through start and end.
  return start + (end - start) * easing_curves::InQuad(value);
}

engine::Vector3 EasingFunctionV3::EaseOutQuad(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutQuad(value);
}

// The change from the first half to the second belongs to InOutQuad. The formula here is the same
// on both sides of it, so no midpoint has to be worked out or passed in.
engine::Vector3 EasingFunctionV3::EaseInOutQuad(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutQuad(value);
}

engine::Vector3 EasingFunctionV3::EaseInCubic(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InCubic(value);
}

engine::Vector3 EasingFunctionV3::EaseOutCubic(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutCubic(value);
}

// Equal start and end make the displacement zero, so any finite factor returns start.
engine::Vector3 EasingFunctionV3::EaseInOutCubic(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutCubic(value);
}

engine::Vector3 EasingFunctionV3::EaseInQuart(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InQuart(value);
}

engine::Vector3 EasingFunctionV3::EaseOutQuart(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutQuart(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutQuart(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutQuart(value);
}

// A factor of exactly 1 yields start + (end - start), which rounding can keep from being exactly
// end: in single precision, start 100000000 and end 1 give 0. A caller that needs the exact target
// should assign end itself once the animation is over.
engine::Vector3 EasingFunctionV3::EaseInQuint(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InQuint(value);
}

engine::Vector3 EasingFunctionV3::EaseOutQuint(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutQuint(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutQuint(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutQuint(value);
}

engine::Vector3 EasingFunctionV3::EaseInSine(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InSine(value);
}

engine::Vector3 EasingFunctionV3::EaseOutSine(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutSine(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutSine(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutSine(value);
}

// Swapping start and end runs the same curve from the other side: with a factor of 0.2, going from
// 0 to 10 gives 2, and going from 10 to 0 gives 8.
engine::Vector3 EasingFunctionV3::EaseInExpo(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InExpo(value);
}

engine::Vector3 EasingFunctionV3::EaseOutExpo(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutExpo(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutExpo(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutExpo(value);
}

engine::Vector3 EasingFunctionV3::EaseInCirc(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InCirc(value);
}

engine::Vector3 EasingFunctionV3::EaseOutCirc(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutCirc(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutCirc(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutCirc(value);
}

// The curve call has to stay even though the curve is a straight line: the clamp the header
// promises is not applied in this formula, so using value directly would lose it.
engine::Vector3 EasingFunctionV3::Linear(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::Linear(value);
}

engine::Vector3 EasingFunctionV3::Spring(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::Spring(value);
}

// A bounce touches its resting point more than once, so reaching start or end does not tell that
// the animation has begun or finished; judge that by value instead.
engine::Vector3 EasingFunctionV3::EaseInBounce(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InBounce(value);
}

engine::Vector3 EasingFunctionV3::EaseOutBounce(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutBounce(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutBounce(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutBounce(value);
}

// The factor is not limited to 0..1 here, which lets the path run past its ends: from 0 to 10, a
// factor of -0.1 gives -1 and a factor of 1.1 gives 11.
engine::Vector3 EasingFunctionV3::EaseInBack(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InBack(value);
}

engine::Vector3 EasingFunctionV3::EaseOutBack(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::OutBack(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutBack(engine::Vector3 start, engine::Vector3 end, float value) {
  return start + (end - start) * easing_curves::InOutBack(value);
}

// Rate of change of EaseInQuad per unit of value, not per second. With a displacement of (10, 0,
// 0) and a curve rate of 2 the result is (20, 0, 0).
engine::Vector3 EasingFunctionV3::EaseInQuadD(engine::Vector3 start, engine::Vector3 end, float value) {
  // start is a constant term of the position, so it vanishes in the derivative and only the
  // displacement is left. Moving start and end by the same offset therefore leaves the rate
  // unchanged.
  return (end - start) * easing_curves::InQuadD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutQuadD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutQuadD(value);
}

// The result is per unit of the doubled progress: a displacement of 8 and a curve rate of 0.5 give
// 4, which amounts to 8 per unit of value.
engine::Vector3 EasingFunctionV3::EaseInOutQuadD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutQuadD(value);
}

engine::Vector3 EasingFunctionV3::EaseInCubicD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InCubicD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutCubicD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutCubicD(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutCubicD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutCubicD(value);
}

// Swapping start and end negates the displacement and so reverses the rate, without any change to
// the curve.
engine::Vector3 EasingFunctionV3::EaseInQuartD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InQuartD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutQuartD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutQuartD(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutQuartD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutQuartD(value);
}

engine::Vector3 EasingFunctionV3::EaseInQuintD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InQuintD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutQuintD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutQuintD(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutQuintD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutQuintD(value);
}

engine::Vector3 EasingFunctionV3::EaseInSineD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InSineD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutSineD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutSineD(value);
}

// Already per unit of value, so code that doubles the other in-out rates must leave this one as it
// is.
engine::Vector3 EasingFunctionV3::EaseInOutSineD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutSineD(value);
}

engine::Vector3 EasingFunctionV3::EaseInExpoD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InExpoD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutExpoD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutExpoD(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutExpoD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutExpoD(value);
}

engine::Vector3 EasingFunctionV3::EaseInCircD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InCircD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutCircD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutCircD(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutCircD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutCircD(value);
}

engine::Vector3 EasingFunctionV3::LinearD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::LinearD(value);
}

engine::Vector3 EasingFunctionV3::SpringD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::SpringD(value);
}

// A negative curve rate means the point is heading back: a displacement of (4, 0, 0) and a rate of
// -0.5 give (-2, 0, 0). Take the vector's length if only the speed matters.
engine::Vector3 EasingFunctionV3::EaseInBounceD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InBounceD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutBounceD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutBounceD(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutBounceD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutBounceD(value);
}

engine::Vector3 EasingFunctionV3::EaseInBackD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InBackD(value);
}

engine::Vector3 EasingFunctionV3::EaseOutBackD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::OutBackD(value);
}

engine::Vector3 EasingFunctionV3::EaseInOutBackD(engine::Vector3 start, engine::Vector3 end, float value) {
  return (end - start) * easing_curves::InOutBackD(value);
}

// Wraps a pointer to one of the static position methods, so the callable depends on no object's
// lifetime. The elastic part of the lookup drops out for this class because its Ease has no
// elastic entries.
EasingFunctionV3::Function EasingFunctionV3::GetEasingFunction(Ease easingFunction) {
  return easing_lookup::Find<EasingFunctionV3>(easingFunction, /*derivative=*/false);
}

// Searches the same table as GetEasingFunction but takes the other column, so one number passed to
// both gives a position method and its own D partner.
EasingFunctionV3::Function EasingFunctionV3::GetEasingFunctionDerivative(Ease easingFunction) {
  return easing_lookup::Find<EasingFunctionV3>(easingFunction, /*derivative=*/true);
}
