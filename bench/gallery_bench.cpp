// Opening the gallery with 10 full rooms (40 different paintings) on the
// headless backend at 1080 x 1920, as the game does it: the manager builds
// the view from the stored lists, the paintings come from disk at their high
// resolution (the room in sight at once, the others in the frames after),
// and the frame is drawn. Reports the time from ShowGallery to the first
// drawn frame (goal: 100 ms or less; build_ms is the part before drawing),
// the peak resident memory while open (every picture loaded), and the heap
// in use once the gallery is closed again (goal: within 10 % of before,
// since closing unloads the paintings).
//
// "cold" empties the asset caches before each open and gives the heap's free
// pages back, so the memory comes fresh from the system as on the first open
// of a run; "warm" is every later open. Closing lets go of the room
// backgrounds too, so both decode the room in sight again.
//
// Heap is malloc's own count of memory in use, so freed memory counts as
// freed even while the allocator keeps the pages. The renderer keeps
// uploaded pictures for a few seconds of drawn frames after their last use:
// "after" is measured a second after closing and once that has run out.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_pass.h"
#include "galleries/asset_loader.h"
#include "galleries/galleries_manager.h"
#include "galleries/gallery_keys.h"
#include "scenes/board_art.h"
#include "scenes/gallery_screen.h"

using namespace engine;

namespace {

double HeapMb() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  }
  return 0;
}
double RssMb() { return StatusMb("VmRSS:"); }
double PeakRssMb() { return StatusMb("VmHWM:"); }
// Starts a new peak from the current resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Ten rooms of four paintings each, all different: Easy 0-13, Medium 0-13, Hard 0-11.
void StoreTenFullRooms() {
  std::vector<int32_t> rooms;
  std::vector<std::vector<LevelInfo>> walls(10);
  int n = 0;
  for (int r = 0; r < 10; ++r) {
    rooms.push_back(r % AssetLoader::GalleryBackgroundCount());
    for (int f = 0; f < 4; ++f, ++n) {
      LevelDifficulty d = n < 14 ? LevelDifficulty::Easy : n < 28 ? LevelDifficulty::Medium : LevelDifficulty::Hard;
      int index = n < 14 ? n : n < 28 ? n - 14 : n - 28;
      walls[r].push_back(LevelInfo(GameMode::Default, d, index));
    }
  }
  Prefs::SaveIList(GalleriesManagerKeys::EARNED_GALLERIES, rooms);
  Prefs::SaveIListNested(GalleriesManagerKeys::SAVED_GALLERIES_PAINTINGS, walls);
}

void RunFramesDrawing(int frames) {
  for (int i = 0; i < frames; ++i) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
  }
}

void BM_OpenGalleryTenFullRooms(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  HeadlessPlatform platform(1080, 1920);
  FrameLoop::InitForTests();
  FrameLoop::Init(&platform);
  UiDrawPass::Reset();
  Resources::SetRoot("");
  AssetLoader::ResetForTests();
  KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
  GameSettings::ResetInstance();
  GameSettings::SetMasterVolumeHook([](float) {});
  StoreTenFullRooms();
  AssetLoader::ResetForTests();

  // The game around it: a canvas with the game screen's paper on it (drawn
  // under the gallery on every frame, as in the game), and the manager.
  Node* game = Node::Create("Game");
  game->AddComponent<Canvas>();
  Node* paper = Node::Create("Paper", game);
  paper->rect.Stretch();
  paper->AddComponent<Image>()->sprite = board_art::PaperBackground();
  GalleriesManager* manager = gallery_screen::AddGalleriesManager(nullptr, nullptr, gallery_screen::Options{});
  FrameLoop::RunFrames(3);
  if (!cold) {
    // One open and close first: from then on the room backgrounds are part of the run.
    manager->ShowGallery();
    FrameLoop::RunFrame();
    manager->CloseGallery();
    RunFramesDrawing(400);
  }

  std::vector<double> buildMs, firstFrame, peak, beforeHeap, afterHeap, afterHeapExpired;
  malloc_trim(0);
  const double rssBefore = RssMb();
  for (auto _ : state) {
    if (cold) {
      AssetLoader::ResetForTests();
      Resources::ClearCache();
      RunFramesDrawing(400);
      // A first open in a run also has to fetch its memory from the system.
      malloc_trim(0);
    }
    beforeHeap.push_back(HeapMb());
    ResetPeak();

    auto start = std::chrono::steady_clock::now();
    manager->ShowGallery();
    buildMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    int64_t drawn = FrameLoop::FramesDrawn();
    for (int guard = 0; guard < 10 && FrameLoop::FramesDrawn() == drawn; ++guard) FrameLoop::RunFrame();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    firstFrame.push_back(ms);
    FrameLoop::RunFrames(60);  // a second on the gallery: every picture is in by then
    peak.push_back(PeakRssMb());

    manager->CloseGallery();
    FrameLoop::RunFrames(60);
    afterHeap.push_back(HeapMb());
    RunFramesDrawing(400);  // past the renderer's keep-alive for unused pictures
    afterHeapExpired.push_back(HeapMb());
  }
  malloc_trim(0);
  const double rssAfter = RssMb();
  state.counters["build_ms"] = bench_support::Median(buildMs);
  state.counters["first_frame_ms"] = bench_support::Median(firstFrame);
  state.counters["first_frame_max_ms"] = *std::max_element(firstFrame.begin(), firstFrame.end());
  state.counters["peak_rss_mb"] = *std::max_element(peak.begin(), peak.end());
  state.counters["heap_before_mb"] = bench_support::Median(beforeHeap);
  state.counters["heap_after_1s_mb"] = bench_support::Median(afterHeap);
  state.counters["heap_after_cache_mb"] = bench_support::Median(afterHeapExpired);
  state.counters["rss_before_mb"] = rssBefore;
  state.counters["rss_after_mb"] = rssAfter;
  double before = bench_support::Median(beforeHeap);
  state.counters["after_vs_before_pct"] = before > 0 ? 100.0 * (bench_support::Median(afterHeapExpired) - before) / before : 0;

  FrameLoop::InitForTests();
  AssetLoader::ResetForTests();
  Resources::ClearCache();
}

}  // namespace

BENCHMARK(BM_OpenGalleryTenFullRooms)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
