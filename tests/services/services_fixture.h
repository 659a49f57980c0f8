#pragma once
// A fresh engine, store, data folder and set of services for each test of
// the start-up: no address set, the house ad network, fixed 1/60 s frames.
// The remote configuration's transport is a hand the test holds: with an
// address set, a fetch waits until the test answers it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "services/ad_network.h"
#include "services/ads_manager.h"
#include "services/analytics_uploader.h"
#include "services/attribution_service.h"
#include "services/house_ad_network.h"
#include "services/remote_config_manager.h"
#include "services/sdk_initializer.h"
#include "services/service_settings.h"
#include "temp_dir.h"

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::MakeTempDir("nonogram-services");
    for (const char* name : SETTINGS) unsetenv(name);
    engine::FrameLoop::InitForTests();
    engine::Application::SetPersistentDataPath(dir.string());
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
    GameSettings::ResetInstance();
    GameSettings::SetMasterVolumeHook([](float) {});
    ResetServices();
    auto house = std::make_unique<HouseAdNetwork>();
    network = house.get();
    AdNetwork::SetCurrent(std::move(house));
  }
  void TearDown() override {
    engine::FrameLoop::InitForTests();
    AdNetwork::SetCurrent(nullptr);
    ResetServices();
    CloudInitializer::dependencyCheck = nullptr;
    for (const char* name : SETTINGS) unsetenv(name);
    engine::Application::SetPersistentDataPath(".");
    engine::Application::ResetForTests();
    std::filesystem::remove_all(dir);
  }
  static void ResetServices() {
    SDKInitializer::Reset();
    RemoteConfigManager::Reset();
    AttributionService::Reset();
    AnalyticsUploader::Reset();
    AnalyticsUploader::SetSender(nullptr);
    ServiceSettings::Reload();
  }

  // An address for the remote configuration, answered by AnswerFetch.
  void HoldFetches() {
    setenv("NONOGRAM_REMOTE_CONFIG_URL", "http://127.0.0.1:9/config.json", 1);
    ServiceSettings::Reload();
    RemoteConfigManager::SetFetcher([this](const std::string&, std::function<void(RemoteConfigManager::FetchResult)> done) {
      pendingFetches.push_back(std::move(done));
    });
  }
  void AnswerFetch(RemoteConfigManager::FetchResult result = {true, "{}", ""}) {
    ASSERT_FALSE(pendingFetches.empty());
    auto done = std::move(pendingFetches.front());
    pendingFetches.erase(pendingFetches.begin());
    done(std::move(result));
  }

  // The start-up's reports, in order: each service's line, the order error
  // and the configuration's announcement.
  static std::vector<std::string> StartUpLines(const engine::Log::Capture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      for (const char* start : {"SDKS: Initialized", "SDKS: Failed", "SDKS: the ad network", "Remote Config Data"})
        if (line.text.rfind(start, 0) == 0) out.push_back(line.text);
    return out;
  }

  static constexpr const char* SETTINGS[] = {"NONOGRAM_REMOTE_CONFIG_URL", "NONOGRAM_ANALYTICS_URL",
                                             "NONOGRAM_REGION",            "NONOGRAM_AD_NETWORK_KEY",
                                             "NONOGRAM_ATTRIBUTION_DEV_KEY", "NONOGRAM_ATTRIBUTION_APP_ID"};
  std::filesystem::path dir;
  HouseAdNetwork* network = nullptr;
  std::vector<std::function<void(RemoteConfigManager::FetchResult)>> pendingFetches;
};
