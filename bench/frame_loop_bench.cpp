// Frame-loop overhead with many live components and running routines.
#include <benchmark/benchmark.h>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/routine.h"

using namespace engine;

namespace {

// Gives each node an Update override that does almost nothing, so the measured time is mostly the
// loop's own dispatch.
struct Ticker : Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

Routine Loop() {
  for (;;) co_await NextFrame{};
}

// Stays suspended for a quarter second at a time, the waiting counterpart to Loop, which asks to
// resume every frame.
Routine Sleeper() {
  for (;;) co_await Seconds{0.25f};
}

void BM_FrameWithComponentsAndRoutines(benchmark::State& state) {
  FrameLoop::InitForTests();
  const int components = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  Node* root = Node::Create("root");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < components; ++i) {
    Node* n = Node::Create("n" + std::to_string(i), root);
    tickers.push_back(n->AddComponent<Ticker>());
  }
  // Odd indices get Loop and even ones Sleeper: 1000 routines make 500 of each, on the first 1000
  // of 10000 tickers. The modulo needs at least one component whenever routines are requested.
  for (int i = 0; i < routines; ++i) tickers[i % tickers.size()]->StartRoutine(i % 2 ? Loop() : Sleeper());
  // One untimed frame keeps first-frame work out of the measurement.
  FrameLoop::RunFrame();
  for (auto _ : state) FrameLoop::RunFrame();
  // An inverted rate is time divided by frames: 2 s over 1000 frames gives 0.002 s.
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  FrameLoop::InitForTests();
}
BENCHMARK(BM_FrameWithComponentsAndRoutines)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
