// Adverts and analytics: the cost of one frame while the house advert counts
// down (drawn at 1080 × 1920 in software), and of one analytics line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/ui/ui_draw_pass.h"
#include "services/ad_network.h"
#include "services/ads_manager.h"
#include "services/analytics_events.h"
#include "services/house_ad_network.h"
#include "services/sdk_constants.h"

using namespace engine;

namespace {

HouseAdNetwork* StartNetwork(HouseAdNetwork::Settings settings) {
  auto house = std::make_unique<HouseAdNetwork>(std::move(settings));
  HouseAdNetwork* network = house.get();
  AdNetwork::SetCurrent(std::move(house));
  network->Initialize(HouseAdNetwork::TEST_APP_KEY, SDKConstants::Ads::ADS_TYPE, true);
  AdsManager::Init();
  return network;
}

void BM_FrameWithHouseAdvertShowing(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  HeadlessPlatform platform(1080, 1920);
  FrameLoop::InitForTests();
  FrameLoop::Init(&platform);
  UiDrawPass::Reset();
  UiDrawPass::Install();
  HouseAdNetwork::Settings settings;
  settings.loadSeconds = 0;
  settings.videoSeconds = 1e6f;  // counts down for the whole run
  HouseAdNetwork* network = StartNetwork(settings);
  network->Show(AdNetwork::REWARDED_VIDEO, "coins-reward");
  FrameLoop::RunFrames(30);  // loaded, shown, faded in
  for (auto _ : state) FrameLoop::RunFrame();
  state.counters["drawn_per_frame"] =
      benchmark::Counter(static_cast<double>(FrameLoop::FramesDrawn()) / static_cast<double>(state.iterations() + 30));
  FrameLoop::InitForTests();
  AdNetwork::SetCurrent(nullptr);
}
BENCHMARK(BM_FrameWithHouseAdvertShowing)->Unit(benchmark::kMillisecond);

void BM_AnalyticsEventLine(benchmark::State& state) {
  // A folder of its own: runs side by side must not write one log.
  bench_support::BenchDir dir("analytics");
  const std::string previous = Application::persistentDataPath();
  Application::SetPersistentDataPath(dir.path.string());
  for (auto _ : state) AnalyticsEvents::SendEvent("session_time", {{"Time", "42"}});
  Application::SetPersistentDataPath(previous);
}
BENCHMARK(BM_AnalyticsEventLine)->Unit(benchmark::kMicrosecond);

}  // namespace
