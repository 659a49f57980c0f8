// Saving progress: one settings setter (encode the whole record, one committed
// write) and LevelHistory.UpdateLevel (the history and the section counter:
// two records, two writes), on the SQLite store the game uses and, for
// comparison, in memory. Each call is timed on its own; the counters give the
// median and the 99th percentile in microseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "economy/game_settings.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "progress/level_history.h"

namespace fs = std::filesystem;

namespace {

enum class StoreKind { Sqlite, Memory };
constexpr StoreKind Sqlite = StoreKind::Sqlite;
constexpr StoreKind Memory = StoreKind::Memory;

// Installs the store for one benchmark run and puts a fresh one back after.
class BenchStore {
 public:
  explicit BenchStore(StoreKind kind) {
    engine::Log::SetEcho(false);
    engine::KeyValueStore::SetCurrent(kind == Sqlite ? engine::KeyValueStore::OpenFile(dir_.path.string())
                                                     : engine::KeyValueStore::CreateInMemory());
    GameSettings::ResetInstance();
    LevelHistory::Unload();
  }
  ~BenchStore() {
    GameSettings::ResetInstance();
    LevelHistory::Unload();
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
  }

 private:
  bench_support::BenchDir dir_{"progress-bench"};
};

void Report(benchmark::State& state, std::vector<double>& micros) {
  state.counters["median_us"] = bench_support::Percentile(micros, 0.5);
  state.counters["p99_us"] = bench_support::Percentile(micros, 0.99);
}

// GameSettings.Hints = v: write the field, encode all 32 members, store.
void BM_GameSettingsSetter(benchmark::State& state, StoreKind kind) {
  BenchStore store(kind);
  GameSettings::SetCoins(1234);
  std::vector<double> micros;
  micros.reserve(400000);
  int i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    GameSettings::SetHints(i++ & 1023);
    auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Report(state, micros);
}
BENCHMARK_CAPTURE(BM_GameSettingsSetter, sqlite, Sqlite)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_GameSettingsSetter, memory, Memory)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// UpdateLevel on a well-played history: 42 Easy, 30 Medium and 10 Hard
// paintings started. A section that does not complete the painting: the
// history and the settings record are stored (two writes).
void BM_LevelHistoryUpdateLevel(benchmark::State& state, StoreKind kind) {
  BenchStore store(kind);
  LevelHistory::LoadCompletedLevels();
  auto add = [](LevelDifficulty difficulty, int count) {
    LevelHistory::LevelPtr last;
    for (int i = 0; i < count; ++i) {
      last = LevelHistory::AddLevel(LevelInfo(GameMode::Default, difficulty, i));
      last->completedParts = PortraitSection::All;
    }
    return last;
  };
  add(LevelDifficulty::Easy, 42);
  add(LevelDifficulty::Hard, 10);
  auto playing = add(LevelDifficulty::Medium, 30);
  playing->completedParts = PortraitSection::LowerLeft;
  LevelHistory::Save();
  GameSettings::Save();
  std::vector<double> micros;
  micros.reserve(400000);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    LevelHistory::UpdateLevel(playing, PortraitSection::UpperLeft);
    auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Report(state, micros);
}
BENCHMARK_CAPTURE(BM_LevelHistoryUpdateLevel, sqlite, Sqlite)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LevelHistoryUpdateLevel, memory, Memory)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
