#pragma once
// The easing curves on the unit range: each function gives the factor f (or its
// derivative) for start 0 and end 1, so a curve from a to b is a + (b - a) * f.
// Shared by the scalar and the vector easing classes so both stay identical.
//
// Everything is 32-bit float on purpose (the numbers match the curves the
// content was tuned with); the few double-precision steps are marked.
#include <cmath>

namespace easing_curves {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float HALF_PI = PI * 0.5f;
inline constexpr float LN2 = 0.6931471824645996f;

// Back overshoot, and its in-out form (the float product 1.70158 * 1.525).
inline constexpr float BACK_S = 1.70158f;
inline constexpr float BACK_S1 = BACK_S + 1.f;
inline constexpr float BACK_IO_S = BACK_S * 1.525f;
inline constexpr float BACK_IO_S1 = BACK_IO_S + 1.f;

inline constexpr float BOUNCE_K = 7.5625f;

inline float Pow2(float x) { return std::exp2(x); }

// --- curves ---------------------------------------------------------------

inline float Linear(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

inline float InQuad(float v) { return v * v; }
inline float OutQuad(float v) { return -v * (v - 2.f); }
inline float InOutQuad(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 0.5f * w * w;
  w -= 1.f;
  return -0.5f * (w * (w - 2.f) - 1.f);
}

inline float InCubic(float v) { return v * v * v; }
inline float OutCubic(float v) {
  float u = v - 1.f;
  return u * u * u + 1.f;
}
inline float InOutCubic(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 0.5f * w * w * w;
  w -= 2.f;
  return 0.5f * (w * w * w + 2.f);
}

inline float InQuart(float v) { return v * v * v * v; }
inline float OutQuart(float v) {
  float u = v - 1.f;
  return -(u * u * u * u - 1.f);
}
inline float InOutQuart(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 0.5f * w * w * w * w;
  w -= 2.f;
  return -0.5f * (w * w * w * w - 2.f);
}

inline float InQuint(float v) { return v * v * v * v * v; }
inline float OutQuint(float v) {
  float u = v - 1.f;
  return u * u * u * u * u + 1.f;
}
inline float InOutQuint(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 0.5f * w * w * w * w * w;
  w -= 2.f;
  return 0.5f * (w * w * w * w * w + 2.f);
}

inline float InSine(float v) { return 1.f - std::cos(v * HALF_PI); }
inline float OutSine(float v) { return std::sin(v * HALF_PI); }
inline float InOutSine(float v) { return -0.5f * (std::cos(PI * v) - 1.f); }

// No special cases at the ends: InExpo(0) is 1/1024, OutExpo(1) is 1 - 1/1024.
inline float InExpo(float v) { return Pow2(10.f * (v - 1.f)); }
inline float OutExpo(float v) { return 1.f - Pow2(-10.f * v); }
inline float InOutExpo(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 0.5f * Pow2(10.f * (w - 1.f));
  w -= 1.f;
  return 0.5f * (2.f - Pow2(-10.f * w));
}

// Unguarded square roots: outside [0, 1] these give NaN, as callers expect.
inline float InCirc(float v) { return -(std::sqrt(1.f - v * v) - 1.f); }
inline float OutCirc(float v) {
  float u = v - 1.f;
  return std::sqrt(1.f - u * u);
}
inline float InOutCirc(float v) {
  float w = v * 2.f;
  if (w < 1.f) return -0.5f * (std::sqrt(1.f - w * w) - 1.f);
  w -= 2.f;
  return 0.5f * (std::sqrt(1.f - w * w) + 1.f);
}

// Overshoots the end and settles on it; clamps its progress.
inline float Spring(float v) {
  v = Linear(v);
  float a = PI * v * (0.2f + 2.5f * v * v * v);
  return (1.f + 1.2f * (1.f - v)) * (v + std::sin(a) * std::pow(1.f - v, 2.2f));
}

// Four parabolic segments; returns the shifted progress of v's segment and
// the segment's offset. The third threshold is compared in double precision.
struct BounceSegment {
  float y;
  float offset;
};
inline BounceSegment OutBounceSegment(float v) {
  if (v < 1.f / 2.75f) return {v, 0.f};
  if (v < 2.f / 2.75f) return {v - 1.5f / 2.75f, 0.75f};
  if (static_cast<double>(v) < 2.5 / 2.75) return {v - 2.25f / 2.75f, 0.9375f};
  return {v - 2.625f / 2.75f, 0.984375f};
}
inline float OutBounce(float v) {
  BounceSegment s = OutBounceSegment(v);
  return BOUNCE_K * s.y * s.y + s.offset;
}
inline float InBounce(float v) { return 1.f - OutBounce(1.f - v); }
inline float InOutBounce(float v) {
  if (v < 0.5f) return 0.5f * InBounce(v * 2.f);
  return 0.5f * OutBounce(v * 2.f - 1.f) + 0.5f;
}

inline float InBack(float v) { return v * v * (BACK_S1 * v - BACK_S); }
inline float OutBack(float v) {
  float u = v - 1.f;
  return u * u * (BACK_S1 * u + BACK_S) + 1.f;
}
inline float InOutBack(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 0.5f * (w * w * (BACK_IO_S1 * w - BACK_IO_S));
  w -= 2.f;
  return 0.5f * (w * w * (BACK_IO_S1 * w + BACK_IO_S) + 2.f);
}

// Penner's elastic curves with duration 1: period 0.3 (0.45 for in-out),
// amplitude equal to the change, so s = period / 4. Exact at both ends.
inline constexpr float ELASTIC_P = 0.3f;
inline constexpr float ELASTIC_IO_P = 0.3f * 1.5f;
inline float InElastic(float v) {
  if (v == 0.f) return 0.f;
  if (v == 1.f) return 1.f;
  constexpr float s = ELASTIC_P / 4.f;
  float t = v - 1.f;
  return -(Pow2(10.f * t) * std::sin((t - s) * (2.f * PI) / ELASTIC_P));
}
inline float OutElastic(float v) {
  if (v == 0.f) return 0.f;
  if (v == 1.f) return 1.f;
  constexpr float s = ELASTIC_P / 4.f;
  return Pow2(-10.f * v) * std::sin((v - s) * (2.f * PI) / ELASTIC_P) + 1.f;
}
inline float InOutElastic(float v) {
  if (v == 0.f) return 0.f;
  float w = v * 2.f;
  if (w == 2.f) return 1.f;
  constexpr float s = ELASTIC_IO_P / 4.f;
  float t = w - 1.f;
  float wave = std::sin((t - s) * (2.f * PI) / ELASTIC_IO_P);
  if (w < 1.f) return -0.5f * (Pow2(10.f * t) * wave);
  return Pow2(-10.f * t) * wave * 0.5f + 1.f;
}

// --- derivatives ------------------------------------------------------------
// In-out forms (except sine) give the slope with respect to the doubled
// progress w = 2v on each half, not to v; callers that animate in v double it.

inline float LinearD(float) { return 1.f; }

inline float InQuadD(float v) { return 2.f * v; }
inline float OutQuadD(float v) { return -v - (v - 2.f); }
inline float InOutQuadD(float v) {
  float w = v * 2.f;
  if (w < 1.f) return w;
  return 1.f - (w - 1.f);
}

inline float InCubicD(float v) { return 3.f * v * v; }
inline float OutCubicD(float v) {
  float u = v - 1.f;
  return 3.f * u * u;
}
inline float InOutCubicD(float v) {
  float z = v * 2.f;
  if (z >= 1.f) z -= 2.f;
  return 1.5f * z * z;
}

inline float InQuartD(float v) { return 4.f * v * v * v; }
inline float OutQuartD(float v) {
  float u = v - 1.f;
  return -4.f * u * u * u;
}
inline float InOutQuartD(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 2.f * w * w * w;
  w -= 2.f;
  return -2.f * w * w * w;
}

inline float InQuintD(float v) { return 5.f * v * v * v * v; }
inline float OutQuintD(float v) {
  float u = v - 1.f;
  return 5.f * u * u * u * u;
}
inline float InOutQuintD(float v) {
  float z = v * 2.f;
  if (z >= 1.f) z -= 2.f;
  return 2.5f * z * z * z * z;
}

inline float InSineD(float v) { return 0.5f * PI * std::sin(v * HALF_PI); }
inline float OutSineD(float v) { return HALF_PI * std::cos(v * HALF_PI); }
inline float InOutSineD(float v) { return 0.5f * PI * std::sin(PI * v); }

inline float InExpoD(float v) { return LN2 * 10.f * Pow2(10.f * (v - 1.f)); }
inline float OutExpoD(float v) { return LN2 * 5.f * Pow2(1.f - 10.f * v); }
inline float InOutExpoD(float v) {
  float w = v * 2.f;
  float a = 10.f * (w - 1.f);
  if (w < 1.f) return LN2 * 5.f * Pow2(a);
  return LN2 * 5.f / Pow2(a);
}

inline float InCircD(float v) { return v / std::sqrt(1.f - v * v); }
inline float OutCircD(float v) {
  float u = v - 1.f;
  return -u / std::sqrt(1.f - u * u);
}
inline float InOutCircD(float v) {
  float w = v * 2.f;
  if (w < 1.f) return w / (2.f * std::sqrt(1.f - w * w));
  float z = w - 2.f;
  return -z / (2.f * std::sqrt(1.f - z * z));
}

inline float OutBounceD(float v) { return 2.f * BOUNCE_K * OutBounceSegment(v).y; }
inline float InBounceD(float v) { return OutBounceD(1.f - v); }
inline float InOutBounceD(float v) {
  if (v < 0.5f) return 0.5f * InBounceD(v * 2.f);
  return 0.5f * OutBounceD(v * 2.f - 1.f);
}

inline float InBackD(float v) { return 3.f * BACK_S1 * v * v - 2.f * BACK_S * v; }
inline float OutBackD(float v) {
  float u = v - 1.f;
  return BACK_S1 * u * u + 2.f * u * (BACK_S1 * u + BACK_S);
}
inline float InOutBackD(float v) {
  float w = v * 2.f;
  if (w < 1.f) return 0.5f * BACK_IO_S1 * w * w + w * (BACK_IO_S1 * w - BACK_IO_S);
  float z = w - 2.f;
  return 0.5f * (BACK_IO_S1 * z * z + 2.f * z * (BACK_IO_S1 * z + BACK_IO_S));
}

// Product rule on Spring: (1 + 1.2b) * g' - 1.2 * g, with g = v + sin(a) b^2.2.
inline float SpringD(float v) {
  v = Linear(v);
  float b = 1.f - v;
  float c = 2.5f * v * v * v + 0.2f;
  float a = PI * v * c;
  float sinA = std::sin(a);
  float b22 = std::pow(b, 2.2f);
  float gD = -2.2f * std::pow(b, 1.2f) * sinA + b22 * (PI * c + 7.5f * PI * v * v * v) * std::cos(a) + 1.f;
  return (1.2f * b + 1.f) * gD - 1.2f * (b22 * sinA + v);
}

inline float InElasticD(float v) {
  constexpr float s = ELASTIC_P / 4.f;
  constexpr float k = 2.f * PI / ELASTIC_P;
  float t = v - 1.f;
  float phase = (t - s) * k;
  return -Pow2(10.f * t) * (10.f * LN2 * std::sin(phase) + k * std::cos(phase));
}
inline float OutElasticD(float v) {
  constexpr float s = ELASTIC_P / 4.f;
  constexpr float k = 2.f * PI / ELASTIC_P;
  float phase = (v - s) * k;
  return Pow2(-10.f * v) * (k * std::cos(phase) - 10.f * LN2 * std::sin(phase));
}
inline float InOutElasticD(float v) {
  constexpr float s = ELASTIC_IO_P / 4.f;
  constexpr float k = 2.f * PI / ELASTIC_IO_P;
  float w = v * 2.f;
  float t = w - 1.f;
  float phase = (t - s) * k;
  if (w < 1.f) return -0.5f * Pow2(10.f * t) * (10.f * LN2 * std::sin(phase) + k * std::cos(phase));
  return 0.5f * Pow2(-10.f * t) * (k * std::cos(phase) - 10.f * LN2 * std::sin(phase));
}

}  // namespace easing_curves
