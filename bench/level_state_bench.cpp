// The level in play stored at every guess: one guess's state written to the
// player's store on disk (other levels in play beside it), and the guess
// operation itself. The goal: a stored guess within 100 us median, 1 ms p99.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/level_state.h"
#include "core/level_state_store.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/random.h"

namespace fs = std::filesystem;

namespace {

// A 15 by 15 level (the largest shipped), about half of it solution squares.
Level BigLevel(uint32_t seed) {
  engine::Random::InitState(seed);
  Level level;
  level.size = {15, 15};
  level.emptyCells.assign(15, std::vector<bool>(15, true));
  for (auto& column : level.emptyCells)
    for (size_t y = 0; y < column.size(); ++y) column[y] = engine::Random::Range(0, 2) == 0;
  return level;
}

LevelState InPlay(GameMode mode, LevelDifficulty difficulty, uint32_t seed) {
  LevelState state(BigLevel(seed), true, 3);
  state.level = LevelInfo(mode, difficulty, static_cast<int>(seed % 42));
  state.section = PortraitSection::UpperLeft;
  for (int i = 0; i < 60; ++i) state.Guess({i % 15, (i * 7) % 15}, SquareFill::Square, false);
  return state;
}

// One guess's state stored: encoded and committed to the store on disk, with
// three other levels in play under the same key.
void BM_StoreOneGuessState(benchmark::State& state) {
  engine::Log::SetEcho(false);
  bench_support::BenchDir dir{"level-state-bench"};
  engine::KeyValueStore::SetCurrent(engine::KeyValueStore::OpenFile(dir.path.string()));
  for (auto [mode, difficulty, seed] : {std::tuple{GameMode::Default, LevelDifficulty::Medium, 2u},
                                        std::tuple{GameMode::Default, LevelDifficulty::Hard, 3u},
                                        std::tuple{GameMode::DailyChallenge, LevelDifficulty::None, 4u}})
    LevelStateStore::Save(InPlay(mode, difficulty, seed));
  LevelState playing(BigLevel(1), true, 3);
  playing.level = LevelInfo(GameMode::Default, LevelDifficulty::Easy, 7);
  std::vector<double> micros;
  micros.reserve(200000);
  int cell = 0;
  for (auto _ : state) {
    if (playing.Finished() || cell >= 225) {
      playing.Restart(3);
      cell = 0;
    }
    playing.Guess({cell % 15, cell / 15}, SquareFill::Square, false);
    ++cell;
    auto t0 = std::chrono::steady_clock::now();
    LevelStateStore::Save(playing);
    auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  state.counters["median_us"] = bench_support::Percentile(micros, 0.5);
  state.counters["p99_us"] = bench_support::Percentile(micros, 0.99);
  state.counters["max_us"] = micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end());
  state.counters["stored_bytes"] =
      static_cast<double>(engine::KeyValueStore::Current().GetString("levels-in-play").size());
  engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
}
BENCHMARK(BM_StoreOneGuessState)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The rules alone: one guess on a 15 by 15 level, without storing.
void BM_GuessOperation(benchmark::State& state) {
  const LevelState fresh(BigLevel(1), true, 3);
  LevelState playing = fresh;
  int cell = 0;
  for (auto _ : state) {
    if (cell >= 225) {
      state.PauseTiming();
      playing = fresh;
      cell = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(playing.Guess({cell % 15, cell / 15}, SquareFill::Square, false));
    ++cell;
  }
}
BENCHMARK(BM_GuessOperation);

}  // namespace
