// Opening the daily-challenge calendar on the headless backend at 1080 x
// 1920: from the menu's tap (the popup made from its template) to its first
// drawn frame. One page per month since January 2020: 84 pages on 24
// December 2026, 132 on 24 December 2030 (goal: 100 ms or less for both).
// "cold" empties the asset caches first, so the trophy pictures and the UI
// art are decoded as on the first open of a run.
//
// The trophy screen the same way, with every month to December 2026 won and
// seen (84 trophies, no entrance animations).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_support.h"
#include "daily/daily_challenges_menu_ui.h"
#include "daily/trophy_resoruces.h"
#include "daily/trophy_screen.h"
#include "economy/game_settings.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_pass.h"
#include "helpers/game_clock.h"
#include "scenes/daily_screens.h"

using namespace engine;

namespace {

void BM_OpenDailyCalendar(benchmark::State& state) {
  const int year = static_cast<int>(state.range(0));
  const bool cold = state.range(1) != 0;
  HeadlessPlatform platform(1080, 1920);
  FrameLoop::InitForTests();
  FrameLoop::Init(&platform);
  UiDrawPass::Reset();
  Resources::SetRoot("");
  KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
  GameSettings::ResetInstance();
  GameSettings::SetMasterVolumeHook([](float) {});
  GameClock::SetFixedDate(std::chrono::year{year} / std::chrono::December / std::chrono::day{24});
  // Half of the days of every month starred, so each page has something to show.
  for (int m = 0; m < (year - 2020 + 1) * 12; ++m)
    KeyValueStore::Current().SetInt(DailyChallenges::GenerateSaveCode(DailyChallenges::MonthAt(m)), 0x2AAAAAAA);

  Node* game = Node::Create("Game");
  game->AddComponent<Canvas>();
  FrameLoop::RunFrames(3);
  const auto popupTemplate = daily_screens::CalendarPopup();

  std::vector<double> firstFrame;
  size_t pages = 0;
  for (auto _ : state) {
    DailyChallengesMenuUI::ResetSelectedDate();
    if (cold) {
      TrophyResoruces::Reset();
      Resources::ClearCache();
    }
    auto start = std::chrono::steady_clock::now();
    DailyChallengesMenuUI* popup = PopupScreen::Instantiate(popupTemplate);
    int64_t drawn = FrameLoop::FramesDrawn();
    for (int guard = 0; guard < 10 && FrameLoop::FramesDrawn() == drawn; ++guard) FrameLoop::RunFrame();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    firstFrame.push_back(ms);
    pages = popup ? popup->panels.size() : 0;
    FrameLoop::RunFrames(30);
    if (popup) popup->Close();
    FrameLoop::RunFrames(30);
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["first_frame_ms"] = bench_support::Median(firstFrame);
  state.counters["first_frame_max_ms"] = *std::max_element(firstFrame.begin(), firstFrame.end());

  GameClock::Reset();
  FrameLoop::InitForTests();
  TrophyResoruces::Reset();
  Resources::ClearCache();
}

void BM_OpenTrophyScreen(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  HeadlessPlatform platform(1080, 1920);
  FrameLoop::InitForTests();
  FrameLoop::Init(&platform);
  UiDrawPass::Reset();
  Resources::SetRoot("");
  KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
  GameSettings::ResetInstance();
  GameSettings::SetMasterVolumeHook([](float) {});
  GameClock::SetFixedDate(std::chrono::year{2026} / std::chrono::December / std::chrono::day{24});
  for (int m = 0; m < 84; ++m) {
    GameSettings::SetTrophyEarned(m);
    GameSettings::SetTrophySeen(m);
  }
  Node* game = Node::Create("Game");
  game->AddComponent<Canvas>();
  FrameLoop::RunFrames(3);
  const auto screenTemplate = daily_screens::TrophyScreenTemplate();

  std::vector<double> firstFrame;
  for (auto _ : state) {
    if (cold) {
      TrophyResoruces::Reset();
      Resources::ClearCache();
    }
    auto start = std::chrono::steady_clock::now();
    TrophyScreen* screen = PopupScreen::Instantiate(screenTemplate);
    int64_t drawn = FrameLoop::FramesDrawn();
    for (int guard = 0; guard < 10 && FrameLoop::FramesDrawn() == drawn; ++guard) FrameLoop::RunFrame();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    firstFrame.push_back(ms);
    FrameLoop::RunFrames(30);
    if (screen) screen->Close();
    FrameLoop::RunFrames(30);
  }
  state.counters["first_frame_ms"] = bench_support::Median(firstFrame);
  state.counters["first_frame_max_ms"] = *std::max_element(firstFrame.begin(), firstFrame.end());
  GameClock::Reset();
  FrameLoop::InitForTests();
  TrophyResoruces::Reset();
  Resources::ClearCache();
}

}  // namespace

BENCHMARK(BM_OpenTrophyScreen)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(BM_OpenDailyCalendar)
    ->ArgNames({"year", "cold"})
    ->Args({2026, 0})
    ->Args({2026, 1})
    ->Args({2030, 0})
    ->Args({2030, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
