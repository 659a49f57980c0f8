/*
 * Checks the Vector3 easing curves: end points, overshoot, clamping, bounce segments, derivatives
 * and lookup by enum value. A table of curves drives the checks that hold for many of them, while
 * special cases are written out with their numbers. The scalar EasingFunction serves as the
 * reference for each component, which works because both enums number their first 29 curves alike.
 * Most checks ease from START to END, whose difference D is (8, 8, 0).
 */
#include "helpers/easing_function_v3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "helpers/easing_function.h"

namespace easing_v3_test {

using engine::Vector3;
using Ease = EasingFunctionV3::Ease;


using V3Fn = Vector3 (*)(Vector3, Vector3, float);

struct Curve {
  Ease ease;
  const char* name;
  V3Fn fn;
  V3Fn derivative;
};

// One token gives the enum value, the name, the curve and its derivative, so a row cannot mix two
// curves.
#define CURVE(n) Curve{Ease::n, #n, &EasingFunctionV3::n, &EasingFunctionV3::n##D}
const std::vector<Curve> ALL_CURVES = {
    CURVE(EaseInQuad),    CURVE(EaseOutQuad),    CURVE(EaseInOutQuad),   CURVE(EaseInCubic),
    CURVE(EaseOutCubic),  CURVE(EaseInOutCubic), CURVE(EaseInQuart),     CURVE(EaseOutQuart),
    CURVE(EaseInOutQuart), CURVE(EaseInQuint),   CURVE(EaseOutQuint),    CURVE(EaseInOutQuint),
    CURVE(EaseInSine),    CURVE(EaseOutSine),    CURVE(EaseInOutSine),   CURVE(EaseInExpo),
    CURVE(EaseOutExpo),   CURVE(EaseInOutExpo),  CURVE(EaseInCirc),      CURVE(EaseOutCirc),
    CURVE(EaseInOutCirc), CURVE(Linear),         CURVE(Spring),          CURVE(EaseInBounce),
    CURVE(EaseOutBounce), CURVE(EaseInOutBounce), CURVE(EaseInBack),     CURVE(EaseOutBack),
    CURVE(EaseInOutBack),
};
#undef CURVE

// These three miss at least one end point and are left out of the exact start and end check.
bool IsExpo(Ease e) { return e == Ease::EaseInExpo || e == Ease::EaseOutExpo || e == Ease::EaseInOutExpo; }

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The points cover a positive start, a negative start that crosses zero, and a z that does not
// change and so must stay at 1.
const Vector3 START{2, -4, 1};
const Vector3 END{10, 4, 1};
const Vector3 D = END - START;


TEST(EasingFunctionV3, EnumValuesAreFixed) {
  ASSERT_EQ(ALL_CURVES.size(), 29u);
  // The index is the expected enum value, so inserting or moving a row or an enum entry fails
  // here.
  for (size_t i = 0; i < ALL_CURVES.size(); ++i) EXPECT_EQ(static_cast<int>(ALL_CURVES[i].ease), int(i)) << ALL_CURVES[i].name;
  EXPECT_FLOAT_EQ(EasingFunctionV3::NATURAL_LOG_OF_2, 0.6931471824645996f);
}

TEST(EasingFunctionV3, EveryCurveButTheExponentialsRunsFromStartToEnd) {
  for (const Curve& c : ALL_CURVES) {
    if (IsExpo(c.ease)) continue;
    ExpectNear(c.fn(START, END, 0.f), START, 1e-5f, std::string(c.name) + " at 0");
    ExpectNear(c.fn(START, END, 1.f), END, 1e-5f, std::string(c.name) + " at 1");
  }
}

// The power of two never reaches zero: 2^-10 = 1/1024 of the change is left over at the open end.
// In-out scales each half by 0.5, which leaves 1/2048 at both ends. With D.x = 8 the in curve
// starts at 2 + 8/1024 = 2.0078125.
TEST(EasingFunctionV3, ExponentialCurvesStopShortOfTheirEnds) {
  ExpectNear(EasingFunctionV3::EaseInExpo(START, END, 0.f), START + D / 1024.f, 1e-6f, "in, 0");
  ExpectNear(EasingFunctionV3::EaseInExpo(START, END, 1.f), END, 1e-6f, "in, 1");
  ExpectNear(EasingFunctionV3::EaseOutExpo(START, END, 0.f), START, 1e-6f, "out, 0");
  ExpectNear(EasingFunctionV3::EaseOutExpo(START, END, 1.f), END - D / 1024.f, 1e-6f, "out, 1");
  ExpectNear(EasingFunctionV3::EaseInOutExpo(START, END, 0.f), START + D / 2048.f, 1e-6f, "in-out, 0");
  ExpectNear(EasingFunctionV3::EaseInOutExpo(START, END, 1.f), END - D / 2048.f, 1e-6f, "in-out, 1");
}

TEST(EasingFunctionV3, OnlyLinearAndSpringClampTheProgress) {
  ExpectNear(EasingFunctionV3::Linear(START, END, 1.5f), END, 0, "linear past the end");
  ExpectNear(EasingFunctionV3::Linear(START, END, -0.5f), START, 0, "linear before the start");
  // Without clamping, 1.5 squared is 2.25, so x runs on to 2 + 8 * 2.25 = 20, well past the end
  // value 10.
  ExpectNear(EasingFunctionV3::EaseInQuad(START, END, 1.5f), START + D * 2.25f, 1e-5f, "quad past the end");
  ExpectNear(EasingFunctionV3::Spring(START, END, -0.3f), EasingFunctionV3::Spring(START, END, 0.f), 0, "spring before");
  ExpectNear(EasingFunctionV3::Spring(START, END, 1.7f), END, 1e-5f, "spring past the end");
  // The circular curves take unguarded roots outside their range.
  EXPECT_TRUE(std::isnan(EasingFunctionV3::EaseInCirc(START, END, 1.5f).x));
}

TEST(EasingFunctionV3, SpringOvershootsBeforeSettling) {
  float highest = 0;
  for (int i = 0; i <= 100; ++i) highest = std::fmax(highest, EasingFunctionV3::Spring({0, 0, 0}, {1, 1, 1}, i / 100.f).x);
  EXPECT_GT(highest, 1.05f);
}

TEST(EasingFunctionV3, BounceSegments) {
  const Vector3 zero{0, 0, 0}, one{1, 1, 1};
  // 0.5 falls in the second segment: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.015625 + 0.75 =
  // 0.765625, so x is 2 + 0.765625 * 8 = 8.125.
  EXPECT_NEAR(EasingFunctionV3::EaseOutBounce(START, END, 0.5f).x, START.x + 0.765625f * D.x, 1e-5f);
  // Each segment ends touching the end value.
  for (float t : {1.f / 2.75f, 2.f / 2.75f, 2.5f / 2.75f, 1.f})
    EXPECT_NEAR(EasingFunctionV3::EaseOutBounce(zero, one, t).x, 1.f, 1e-5f) << t;
  // Third threshold: the float just under 2.5/2.75 is still on the third
  // bounce (rising), the next float on the fourth (falling back).
  float below = std::nextafter(2.5f / 2.75f, 0.f);
  // The derivative tells the segments apart where the values meet: about +1.375 just below the
  // threshold and -0.6875 on it. This pins the comparison as strictly less than.
  EXPECT_NEAR(EasingFunctionV3::EaseOutBounceD(zero, one, below).x, 2 * 7.5625f * (below - 2.25f / 2.75f), 1e-5f);
  EXPECT_NEAR(EasingFunctionV3::EaseOutBounceD(zero, one, 2.5f / 2.75f).x, 2 * 7.5625f * (2.5f / 2.75f - 2.625f / 2.75f), 1e-5f);
  // In is out mirrored; in-out is the two halves.
  for (float t : {0.1f, 0.3f, 0.7f}) {
    EXPECT_NEAR(EasingFunctionV3::EaseInBounce(zero, one, t).x, 1.f - EasingFunctionV3::EaseOutBounce(zero, one, 1.f - t).x, 1e-6f);
  }
  // Progress 0.2 is 0.4 of the way through the first half, and 0.7 is 0.4 of the way through the
  // second (2 * 0.7 - 1). Each half covers half of the change.
  EXPECT_NEAR(EasingFunctionV3::EaseInOutBounce(zero, one, 0.2f).x, 0.5f * EasingFunctionV3::EaseInBounce(zero, one, 0.4f).x, 1e-6f);
  EXPECT_NEAR(EasingFunctionV3::EaseInOutBounce(zero, one, 0.7f).x, 0.5f + 0.5f * EasingFunctionV3::EaseOutBounce(zero, one, 0.4f).x, 1e-6f);
}

TEST(EasingFunctionV3, VectorsEasePerComponentWithOneProgress) {
  ExpectNear(EasingFunctionV3::EaseInQuad({0, 0, 0}, {2, 4, 0}, 0.5f), {0.5f, 1, 0}, 0, "quad");
  const Vector3 s{1, -2, 3}, e{5, 6, -7};
  for (const Curve& c : ALL_CURVES) {
    // The cast between the two enums is valid only while their shared curves keep the same
    // numbers.
    auto scalar = EasingFunction::GetEasingFunction(static_cast<EasingFunction::Ease>(c.ease));
    for (float t : {0.15f, 0.5f, 0.85f}) {
      ExpectNear(c.fn(s, e, t), {scalar(s.x, e.x, t), scalar(s.y, e.y, t), scalar(s.z, e.z, t)}, 1e-5f, c.name);
    }
  }
}

TEST(EasingFunctionV3, LookupGivesTheNamedCurveAndNothingOutOfRange) {
  for (const Curve& c : ALL_CURVES) {
    auto fn = EasingFunctionV3::GetEasingFunction(c.ease);
    auto d = EasingFunctionV3::GetEasingFunctionDerivative(c.ease);
    ASSERT_TRUE(fn && d) << c.name;
    ExpectNear(fn(START, END, 0.3f), c.fn(START, END, 0.3f), 0, c.name);
    ExpectNear(d(START, END, 0.3f), c.derivative(START, END, 0.3f), 0, c.name);
  }
  // Going past the end tells Linear from an unclamped curve, since the result stays at END.
  ExpectNear(EasingFunctionV3::GetEasingFunction(static_cast<Ease>(21))(START, END, 1.5f), END, 0, "21 is Linear");
  // 29 is the first value after this enum's last curve, although the scalar enum still has an
  // elastic curve there.
  for (int bad : {29, -1, 1000}) {
    EXPECT_FALSE(EasingFunctionV3::GetEasingFunction(static_cast<Ease>(bad))) << bad;
    EXPECT_FALSE(EasingFunctionV3::GetEasingFunctionDerivative(static_cast<Ease>(bad))) << bad;
  }
}

TEST(EasingFunctionV3, DerivativesScaleWithTheChangeAndInOutIsPerHalf) {
  // With respect to the doubled progress: half the slope of the curve in v.
  ExpectNear(EasingFunctionV3::EaseInOutQuadD(START, END, 0.25f), D * 0.5f, 1e-6f, "in-out quad at 0.25");
  ExpectNear(EasingFunctionV3::LinearD(START, END, 3.f), D, 0, "linear does not clamp");
  ExpectNear(EasingFunctionV3::EaseInQuadD(START, END, 0.5f), D, 1e-6f, "in quad at 0.5");
}

}  // namespace easing_v3_test
