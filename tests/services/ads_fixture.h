#pragma once
// A fresh engine, store and house ad network for each advert test, with the
// ad manager started as the game's start-up does. Time runs in fixed 1/60 s
// steps, so every wait below is exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/key_value_store.h"
#include "engine/ui/button.h"
#include "scenes/house_advert_layout.h"
#include "services/ad_network.h"
#include "services/ads.h"
#include "services/ads_manager.h"
#include "services/house_ad_network.h"
#include "services/rewarded_offers.h"
#include "services/sdk_constants.h"

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FrameLoop::InitForTests();
    // Development builds skip adverts altogether; these tests are about the real path.
    engine::Application::SetDevelopmentBuild(false);
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
    GameSettings::ResetInstance();
    GameSettings::SetMasterVolumeHook([](float) {});
    house_advert_layout::Install();
    auto house = std::make_unique<HouseAdNetwork>(NetworkSettings());
    network = house.get();
    AdNetwork::SetCurrent(std::move(house));
    network->Initialize(HouseAdNetwork::TEST_APP_KEY, SDKConstants::Ads::ADS_TYPE, /*hasConsent=*/true);
    AdsManager::Init();
  }

  void TearDown() override {
    engine::FrameLoop::InitForTests();  // the manager goes first, unregistering itself
    AdNetwork::SetCurrent(nullptr);
    // Receivers may point into a finished test.
    AdsManager::SetOnRewardedVideoClosed(nullptr);
    AdsManager::SetOnInterstitialClosed(nullptr);
    Ads::RewardedKeepPlaying::restoreLifeAndResume = nullptr;
    RewardedOffers::unlockGalleryRoom = nullptr;
    engine::Application::ResetForTests();
  }

  virtual HouseAdNetwork::Settings NetworkSettings() const { return {}; }

  // Everything a request told its caller, in order.
  struct Calls {
    std::vector<std::string> order;
    int loaded = 0, closed = 0;
    bool lastLoaded = false, lastWatched = false;
  };
  Ads::LoadedCallback OnLoaded(Calls& calls) {
    return [&calls](bool loaded) {
      ++calls.loaded;
      calls.lastLoaded = loaded;
      calls.order.push_back(loaded ? "loaded" : "not loaded");
    };
  }
  Ads::ClosedCallback OnClosed(Calls& calls) {
    return [&calls](bool watched) {
      ++calls.closed;
      calls.lastWatched = watched;
      calls.order.push_back(watched ? "watched" : "not watched");
    };
  }
  // A loading screen that writes its opening and closing into `calls`.
  static Ads::LoadingScreen LoadingScreen(Calls& calls) {
    return Ads::LoadingScreen([&calls]() -> Ads::LoadingScreen::Closer {
      calls.order.push_back("loading shown");
      return [&calls] { calls.order.push_back("loading closed"); };
    });
  }

  // Runs until the house advert is on screen (at most `seconds`).
  bool RunUntilShowing(float seconds = 2) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !network->IsShowing(); ++i) engine::FrameLoop::RunFrame();
    return network->IsShowing();
  }
  // The player's close, as a press of the advert's close button.
  void PressClose() {
    ASSERT_TRUE(network->Overlay());
    network->Overlay()->CloseButton()->Press();
  }

  HouseAdNetwork* network = nullptr;
};
