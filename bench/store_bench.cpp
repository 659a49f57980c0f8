// The player's key-value store on disk: one committed write (each setter is
// its own transaction), the longest write of a long session, a transaction,
// and the start-up load and check of a store with 1000 keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/sqlite_key_value_store.h"

namespace fs = std::filesystem;

namespace {

// One SetInt, committed to disk. Reports the median and the 99th percentile
// of single writes, measured one by one, in microseconds (and the tail).
void BM_StoreSetIntCommitted(benchmark::State& state) {
  engine::Log::SetEcho(false);
  bench_support::BenchDir dir{"store-bench"};
  auto store = engine::KeyValueStore::OpenFile(dir.path.string());
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("key-" + std::to_string(i));
  std::vector<double> micros;
  micros.reserve(200000);
  int i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    store->SetInt(keys[static_cast<size_t>(i % 100)], i);
    auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++i;
  }
  state.counters["median_us"] = bench_support::Percentile(micros, 0.5);
  state.counters["p99_us"] = bench_support::Percentile(micros, 0.99);
  // The rare slow ones: WAL checkpoints that sync the main file.
  state.counters["p999_us"] = bench_support::Percentile(micros, 0.999);
  state.counters["max_us"] = micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end());
}
BENCHMARK(BM_StoreSetIntCommitted)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// 100 000 writes (small values and records over a few hundred keys): the
// longest any one of them holds the game's thread, with the background
// checkpoints that fold the log back running beside them. The goal is under
// 4 ms for every single write.
//
// The game writes from its frame loop: a few writes in a frame's updates,
// then the frame's drawing and the wait for the next frame; a drag across
// the board stores the level at each square it crosses, every four or five
// frames. The drag form gives every fourth 60 Hz frame a burst of 100
// writes, the every-frame form every frame a burst of 50 (thousands of
// times what play makes, so that 100 000 take a minute or half of one);
// the form without a pause writes back to back, which no player does.
//
// A write can be slow because it waited (the disk, a lock: the thread gave
// up the processor) or because the system ran something else on its core
// (a busy machine). The thread's context switches during each write tell
// the two apart: "blocked" counts only writes that waited themselves.
// `writesPerBurst` writes every `frames` frames; 0 writes back to back.
void StoreLongestWriteOf100k(benchmark::State& state, int writesPerBurst, int frames) {
  engine::Log::SetEcho(false);
  constexpr int WRITES = 100000;
  constexpr auto FRAME = std::chrono::microseconds(16667);
  auto switches = [] {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return std::pair<long, long>{usage.ru_nvcsw, usage.ru_nivcsw};
  };
  for (auto _ : state) {
    bench_support::BenchDir dir{"store-bench"};
    auto store = engine::KeyValueStore::OpenFile(dir.path.string());
    const std::string record(400, 'r');
    std::vector<double> ms;
    ms.reserve(WRITES);
    double longestBlocked = 0, longestUnswitched = 0;
    int over4ms = 0, blocked = 0, preempted = 0;
    auto nextFrame = std::chrono::steady_clock::now();
    for (int i = 0; i < WRITES; ++i) {
      if (writesPerBurst > 0 && i % writesPerBurst == 0) {
        nextFrame += FRAME * frames;
        std::this_thread::sleep_until(nextFrame);
      }
      const std::string key = "key-" + std::to_string(i % 300);
      const auto before = switches();
      auto t0 = std::chrono::steady_clock::now();
      if (i % 4 == 0) {
        store->SetString(key, record);
      } else {
        store->SetInt(key, i);
      }
      const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      const auto after = switches();
      ms.push_back(took);
      over4ms += took > 4.0 ? 1 : 0;
      if (after.first != before.first) {
        ++blocked;
        longestBlocked = std::max(longestBlocked, took);
      } else if (after.second != before.second) {
        ++preempted;
      } else {
        longestUnswitched = std::max(longestUnswitched, took);
      }
    }
    state.counters["longest_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["p999_ms"] = bench_support::Percentile(ms, 0.999);
    state.counters["over_4ms"] = over4ms;
    // Writes that waited (gave up the processor) and the longest of them.
    state.counters["blocked_writes"] = blocked;
    state.counters["longest_blocked_ms"] = longestBlocked;
    // Writes the system interrupted to run something else (load, not the store).
    state.counters["preempted_writes"] = preempted;
    state.counters["longest_unswitched_ms"] = longestUnswitched;
    if (auto* sqlite = dynamic_cast<engine::SqliteKeyValueStore*>(store.get())) {
      state.counters["checkpoints"] = sqlite->CheckpointsDone();
      // Log restarts made by the checkpointer; the others fell on the writes.
      state.counters["restarts_off_thread"] = sqlite->LogRestartsDone();
      state.counters["restarts_a_write_met"] = sqlite->LogRestartsAWriteWaitedFor();
      state.counters["restarts_by_the_writes"] = sqlite->LogRestartsByTheGame();
      std::error_code ec;
      state.counters["log_mb"] = static_cast<double>(fs::file_size(dir.path / "prefs.db-wal", ec)) / 1e6;
    }
  }
}
void BM_StoreLongestWriteOf100k(benchmark::State& state) { StoreLongestWriteOf100k(state, 100, 4); }
void BM_StoreLongestWriteOf100kEveryFrame(benchmark::State& state) { StoreLongestWriteOf100k(state, 50, 1); }
void BM_StoreLongestWriteOf100kNoPause(benchmark::State& state) { StoreLongestWriteOf100k(state, 0, 0); }
BENCHMARK(BM_StoreLongestWriteOf100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreLongestWriteOf100kEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreLongestWriteOf100kNoPause)->Unit(benchmark::kMillisecond)->Iterations(1);

// A win's writes (five records) in one transaction, committed.
void BM_StoreTransactionOfFive(benchmark::State& state) {
  engine::Log::SetEcho(false);
  bench_support::BenchDir dir{"store-bench"};
  auto store = engine::KeyValueStore::OpenFile(dir.path.string());
  const std::string record(300, 'r');
  int i = 0;
  for (auto _ : state) {
    engine::KeyValueStore::Transaction transaction(*store);
    for (const char* key : {"game-settings", "completed-levels", "levels-in-play", "2021-03", "curlevel-1"})
      store->SetString(key, record + std::to_string(i));
    transaction.Commit();
    ++i;
  }
}
BENCHMARK(BM_StoreTransactionOfFive)->Unit(benchmark::kMicrosecond);

// Open a store of 1000 keys (mixed kinds) and read all of them into memory,
// with the quick check that notices a damaged file (goal: under 5 ms).
void BM_StoreReload1000Keys(benchmark::State& state) {
  engine::Log::SetEcho(false);
  bench_support::BenchDir dir{"store-bench"};
  {
    auto store = engine::KeyValueStore::OpenFile(dir.path.string());
    for (int i = 0; i < 1000; ++i) {
      std::string key = "key-" + std::to_string(i);
      switch (i % 3) {
        case 0: store->SetInt(key, i); break;
        case 1: store->SetFloat(key, static_cast<float>(i) * 0.5f); break;
        default: store->SetString(key, "{\"list\":[" + std::to_string(i) + ",1,2,3]}"); break;
      }
    }
  }
  for (auto _ : state) {
    auto store = engine::KeyValueStore::OpenFile(dir.path.string());
    if (store->Keys().size() != 1000) state.SkipWithError("keys lost");
    benchmark::DoNotOptimize(store);
  }
}
BENCHMARK(BM_StoreReload1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
