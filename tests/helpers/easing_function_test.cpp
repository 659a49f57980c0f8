/*
 * Checks the scalar easing curves against known values, against their own derivatives and against
 * the lookup by enum value. One table pairs each curve with its derivative, and both the slope
 * test and the lookup test walk it. The table's order matters, because the lookup test uses a
 * row's index as the Ease value.
 */
#include "helpers/easing_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Ease = EasingFunction::Ease;

namespace {

using Fn = float (*)(float, float, float);

// inOutHalf: the derivative is taken with respect to the doubled progress on
// each half, so it is half the slope of the curve in v.
struct Curve {
  const char* name;
  Fn fn;
  Fn derivative;
  bool inOutHalf;
};

// Builds the name, the curve and its derivative from one token, relying on the derivative being
// called like the curve with a D at the end.
#define CURVE(n, half) Curve{#n, &EasingFunction::n, &EasingFunction::n##D, half}
// Rows follow the numeric order of Ease: Linear is row 21 and EaseInOutElastic row 31.
// EaseInOutSine is marked false because its derivative is taken over the whole progress, unlike
// the other in-out curves.
const std::vector<Curve> CURVES = {
    CURVE(EaseInQuad, false),     CURVE(EaseOutQuad, false),     CURVE(EaseInOutQuad, true),
    CURVE(EaseInCubic, false),    CURVE(EaseOutCubic, false),    CURVE(EaseInOutCubic, true),
    CURVE(EaseInQuart, false),    CURVE(EaseOutQuart, false),    CURVE(EaseInOutQuart, true),
    CURVE(EaseInQuint, false),    CURVE(EaseOutQuint, false),    CURVE(EaseInOutQuint, true),
    CURVE(EaseInSine, false),     CURVE(EaseOutSine, false),     CURVE(EaseInOutSine, false),
    CURVE(EaseInExpo, false),     CURVE(EaseOutExpo, false),     CURVE(EaseInOutExpo, true),
    CURVE(EaseInCirc, false),     CURVE(EaseOutCirc, false),     CURVE(EaseInOutCirc, true),
    CURVE(Linear, false),         CURVE(Spring, false),          CURVE(EaseInBounce, false),
    CURVE(EaseOutBounce, false),  CURVE(EaseInOutBounce, true),  CURVE(EaseInBack, false),
    CURVE(EaseOutBack, false),    CURVE(EaseInOutBack, true),    CURVE(EaseInElastic, false),
    CURVE(EaseOutElastic, false), CURVE(EaseInOutElastic, true),
};
#undef CURVE

}  // namespace

TEST(EasingFunction, CurvesTheGameCallsDirectly) {
  EXPECT_FLOAT_EQ(EasingFunction::EaseInCubic(1, 3, 0.5f), 1.25f);
  // 1024 * (1 - 2^(-10 * 0.1)) = 512. At progress 1 the factor is 1 - 1/1024, so the curve ends at
  // 1023 and not at 1024.
  EXPECT_FLOAT_EQ(EasingFunction::EaseOutExpo(0, 1024, 0.1f), 512.f);
  EXPECT_FLOAT_EQ(EasingFunction::EaseOutExpo(0, 1024, 1.f), 1023.f);
}

TEST(EasingFunction, DerivativesMatchTheSlopeOfTheirCurve) {
  // Points clear of the bounce kinks and the in-out split at 0.5.
  const double h = 1e-3;
  for (const Curve& c : CURVES) {
    for (float v : {0.1f, 0.3f, 0.45f, 0.6f, 0.8f, 0.93f}) {
      // Central difference over 2h. The float results are widened before subtracting, so the
      // difference itself adds no further float rounding.
      double slope = (double(c.fn(2, 5, float(v + h))) - double(c.fn(2, 5, float(v - h)))) / (2 * h);
      if (c.inOutHalf) slope *= 0.5;
      double d = c.derivative(2, 5, v);
      // The tolerance is relative for slopes steeper than 1 and absolute below that, so flat
      // stretches do not demand impossible precision.
      EXPECT_NEAR(d, slope, 2e-3 * std::fmax(1.0, std::fabs(slope))) << c.name << " at " << v;
    }
  }
}

TEST(EasingFunction, ElasticCurvesLandExactlyAndOvershoot) {
  for (Fn fn : {&EasingFunction::EaseInElastic, &EasingFunction::EaseOutElastic, &EasingFunction::EaseInOutElastic}) {
    EXPECT_EQ(fn(2, 6, 0), 2.f);
    EXPECT_EQ(fn(2, 6, 1), 6.f);
    // With no change between start and end, the curve must return the value itself.
    EXPECT_EQ(fn(3, 3, 0.4f), 3.f);
  }
  float highest = 0, lowest = 0;
  for (int i = 0; i <= 200; ++i) {
    highest = std::fmax(highest, EasingFunction::EaseOutElastic(0, 1, i / 200.f));
    lowest = std::fmin(lowest, EasingFunction::EaseInElastic(0, 1, i / 200.f));
  }
  EXPECT_GT(highest, 1.2f);
  EXPECT_LT(lowest, -0.2f);
  // Downward changes mirror upward ones.
  EXPECT_NEAR(EasingFunction::EaseOutElastic(1, 0, 0.2f), 1.f - EasingFunction::EaseOutElastic(0, 1, 0.2f), 1e-6f);
}

TEST(EasingFunction, LookupCoversTheElasticValues) {
  for (size_t i = 0; i < CURVES.size(); ++i) {
    auto fn = EasingFunction::GetEasingFunction(static_cast<Ease>(i));
    auto d = EasingFunction::GetEasingFunctionDerivative(static_cast<Ease>(i));
    ASSERT_TRUE(fn && d) << i;
    EXPECT_EQ(fn(1, 4, 0.35f), CURVES[i].fn(1, 4, 0.35f)) << CURVES[i].name;
    EXPECT_EQ(d(1, 4, 0.35f), CURVES[i].derivative(1, 4, 0.35f)) << CURVES[i].name;
  }
  EXPECT_EQ(static_cast<int>(Ease::EaseInOutElastic), 31);
  // 32 is one past the last value and -1 lies before the first; both must give an empty function.
  EXPECT_FALSE(EasingFunction::GetEasingFunction(static_cast<Ease>(32)));
  EXPECT_FALSE(EasingFunction::GetEasingFunctionDerivative(static_cast<Ease>(-1)));
}
