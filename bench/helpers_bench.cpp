// Starting a puzzle takes every pooled square back and hands out a board's
// worth again; with a warm pool this must make no new squares and stay cheap.
#include <benchmark/benchmark.h>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/template.h"
#include "helpers/object_pool.h"
#include "helpers/string_extensions.h"

namespace {

struct BenchSquare : engine::Component {};

void BM_PoolResetAndGet(benchmark::State& state) {
  engine::FrameLoop::InitForTests();
  engine::Node* parent = engine::Node::Create("Board");
  int made = 0;
  engine::Template<BenchSquare> squareTemplate([&made](engine::Node* p) {
    ++made;
    return engine::Node::Create("Square", p)->AddComponent<BenchSquare>();
  });
  const int count = static_cast<int>(state.range(0));
  ObjectPool<BenchSquare> pool(100, squareTemplate, parent);
  pool.Get(count);  // warm: the pool grows once, as after the first big board
  int madeBefore = made;
  for (auto _ : state) {
    pool.Reset();
    benchmark::DoNotOptimize(pool.Get(count));
  }
  state.counters["made_in_loop"] = made - madeBefore;
  engine::FrameLoop::InitForTests();
}

void BM_SetBoldForWords(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Helper::Extensions::StringExtensions::SetBoldForWords("solve the puzzle to win", {1, 3}));
}

}  // namespace

BENCHMARK(BM_PoolResetAndGet)->Arg(100)->Arg(225);
BENCHMARK(BM_SetBoldForWords);
