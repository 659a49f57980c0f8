// Cost of one easing call: the scroll view and the reveal animations call a
// curve per frame per moving element, so this must stay in the nanoseconds.
#include <benchmark/benchmark.h>

#include "helpers/easing_function.h"
#include "helpers/easing_function_v3.h"

using engine::Vector3;

namespace {

template <Vector3 (*Curve)(Vector3, Vector3, float)>
void BM_EaseV3(benchmark::State& state) {
  Vector3 start{0, 0, 0}, end{100, 200, 0};
  float v = 0;
  for (auto _ : state) {
    v += 0.001f;
    if (v > 1) v = 0;
    benchmark::DoNotOptimize(Curve(start, end, v));
  }
}

template <float (*Curve)(float, float, float)>
void BM_EaseScalar(benchmark::State& state) {
  float v = 0;
  for (auto _ : state) {
    v += 0.001f;
    if (v > 1) v = 0;
    benchmark::DoNotOptimize(Curve(0.f, 100.f, v));
  }
}

// Calling through the looked-up function, as the scroll view does per frame.
void BM_EaseV3ThroughFunction(benchmark::State& state) {
  auto fn = EasingFunctionV3::GetEasingFunction(EasingFunctionV3::Ease::EaseOutCubic);
  Vector3 start{0, 0, 0}, end{100, 200, 0};
  float v = 0;
  for (auto _ : state) {
    v += 0.001f;
    if (v > 1) v = 0;
    benchmark::DoNotOptimize(fn(start, end, v));
  }
}

// The lookup itself builds a callable; meant once per animation.
void BM_EaseV3Lookup(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    auto fn = EasingFunctionV3::GetEasingFunction(static_cast<EasingFunctionV3::Ease>(i));
    benchmark::DoNotOptimize(fn);
    i = (i + 1) % 29;
  }
}

}  // namespace

BENCHMARK(BM_EaseV3<&EasingFunctionV3::Linear>);
BENCHMARK(BM_EaseV3<&EasingFunctionV3::EaseOutCubic>);
BENCHMARK(BM_EaseV3<&EasingFunctionV3::EaseInOutSine>);
BENCHMARK(BM_EaseV3<&EasingFunctionV3::EaseOutExpo>);
BENCHMARK(BM_EaseV3<&EasingFunctionV3::EaseOutBounce>);
BENCHMARK(BM_EaseV3<&EasingFunctionV3::Spring>);
BENCHMARK(BM_EaseV3<&EasingFunctionV3::SpringD>);
BENCHMARK(BM_EaseScalar<&EasingFunction::EaseInCubic>);
BENCHMARK(BM_EaseScalar<&EasingFunction::EaseOutExpo>);
BENCHMARK(BM_EaseScalar<&EasingFunction::EaseOutElastic>);
BENCHMARK(BM_EaseV3ThroughFunction);
BENCHMARK(BM_EaseV3Lookup);
