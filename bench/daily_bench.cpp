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
#include <type_traits>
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
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_pass.h"
#include "helpers/game_clock.h"
#include "scenes/daily_screens.h"

using namespace engine;

namespace {

// A headless screen with an empty in-memory store, put on 24 December of
// `year`, and a "Game" canvas for the popups; put back as it was afterwards.
class DailyBenchWorld {
 public:
  explicit DailyBenchWorld(int year) : platform_(1080, 1920) {
    FrameLoop::InitForTests();
    FrameLoop::Init(&platform_);
    UiDrawPass::Reset();
    Resources::SetRoot("");
    KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
    GameSettings::ResetInstance();
    GameSettings::SetMasterVolumeHook([](float) {});
    GameClock::SetFixedDate(std::chrono::year{year} / std::chrono::December / std::chrono::day{24});
  }
  ~DailyBenchWorld() {
    GameClock::Reset();
    FrameLoop::InitForTests();
    TrophyResoruces::Reset();
    Resources::ClearCache();
  }
  DailyBenchWorld(const DailyBenchWorld&) = delete;
  DailyBenchWorld& operator=(const DailyBenchWorld&) = delete;

  void AddGameCanvas() {
    Node::Create("Game")->AddComponent<Canvas>();
    FrameLoop::RunFrames(3);
  }

 private:
  HeadlessPlatform platform_;
};

// Opens a popup from `popupTemplate` once per iteration and times it to its
// first drawn frame; `cold` empties the asset caches before each open.
template <typename Popup, typename BeforeOpen>
void TimeFirstFrames(benchmark::State& state, const engine::Template<Popup>& popupTemplate, bool cold,
                     BeforeOpen beforeOpen) {
  std::vector<double> firstFrame;
  for (auto _ : state) {
    beforeOpen();
    if (cold) {
      TrophyResoruces::Reset();
      Resources::ClearCache();
    }
    auto start = std::chrono::steady_clock::now();
    Popup* popup = PopupScreen::Instantiate(popupTemplate);
    int64_t drawn = FrameLoop::FramesDrawn();
    for (int guard = 0; guard < 10 && FrameLoop::FramesDrawn() == drawn; ++guard) FrameLoop::RunFrame();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    firstFrame.push_back(ms);
    if constexpr (std::is_same_v<Popup, DailyChallengesMenuUI>) {
      if (popup) state.counters["pages"] = static_cast<double>(popup->panels.size());
    }
    FrameLoop::RunFrames(30);
    if (popup) popup->Close();
    FrameLoop::RunFrames(30);
  }
  state.counters["first_frame_ms"] = bench_support::Median(firstFrame);
  state.counters["first_frame_max_ms"] = *std::max_element(firstFrame.begin(), firstFrame.end());
}

void BM_OpenDailyCalendar(benchmark::State& state) {
  const int year = static_cast<int>(state.range(0));
  DailyBenchWorld world(year);
  // Half of the days of every month starred, so each page has something to show.
  for (int m = 0; m < (year - 2020 + 1) * 12; ++m)
    KeyValueStore::Current().SetInt(DailyChallenges::GenerateSaveCode(DailyChallenges::MonthAt(m)), 0x2AAAAAAA);
  world.AddGameCanvas();
  TimeFirstFrames(state, daily_screens::CalendarPopup(), state.range(1) != 0,
                  [] { DailyChallengesMenuUI::ResetSelectedDate(); });
}

void BM_OpenTrophyScreen(benchmark::State& state) {
  DailyBenchWorld world(2026);
  for (int m = 0; m < 84; ++m) {
    GameSettings::SetTrophyEarned(m);
    GameSettings::SetTrophySeen(m);
  }
  world.AddGameCanvas();
  TimeFirstFrames(state, daily_screens::TrophyScreenTemplate(), state.range(0) != 0, [] {});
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
