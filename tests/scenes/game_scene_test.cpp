// The "Game" scene as main() loads it, on the first start of a day: every
// component that lives there is present and does its work in the shipped
// game, not only in tests that add it themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/main_game_ui.h"
#include "core/play_test_support.h"
#include "economy/game_settings.h"
#include "economy/vip_manager.h"
#include "engine/application.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "helpers/game_clock.h"
#include "ui/framerate_manager.h"
#include "ui/sfx.h"

namespace {

using engine::FrameLoop;
using engine::Node;
using Strings = std::vector<std::string>;

class GameSceneTest : public play_test::PlayTest {
 protected:
  // One fixed day: a run across midnight must not count as two.
  GameSceneTest() {
    takeTodaysCoinReward = false;
    GameClock::SetFixedDate(std::chrono::year{2026} / std::chrono::December / std::chrono::day{24});
  }
  void TearDown() override {
    GameClock::Reset();
    PlayTest::TearDown();
  }

  // The first node named `name` under `root`, depth first.
  static Node* FindByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (const auto& child : root->children())
      if (Node* found = FindByName(child.get(), name)) return found;
    return nullptr;
  }
  static int Coins() { return GameSettings::Coins(); }
  static void ReloadScene() {
    ASSERT_TRUE(engine::SceneManager::LoadImmediate(game_scene::SCENE_NAME));
    FrameLoop::RunFrame();
  }
};

TEST_F(GameSceneTest, EveryComponentThatLivesInTheSceneIsThereAndWorks) {
  UseTraceableSounds();
  // The managers, one of each.
  EXPECT_TRUE(SFX::Instance());
  EXPECT_TRUE(GameManager::instance);
  EXPECT_TRUE(LevelManager::Instance());
  EXPECT_TRUE(GameBoard::Instance());
  EXPECT_TRUE(MainGameUI::instance);
  ASSERT_TRUE(Find("Managers/VIPManager"));
  EXPECT_TRUE(Find("Managers/VIPManager")->GetComponent<VIPManager>());

  // The frame rate: set on the first frame, and it follows the app to the
  // background and back.
  FramerateManager* framerate = FramerateManager::Instance();
  ASSERT_TRUE(framerate);
  EXPECT_EQ(framerate->node()->parent(), engine::SceneManager::PersistentRoot()) << "kept across scene loads";
  EXPECT_EQ(engine::Application::targetFrameRate(), GameSettings::TargetFramerate);
  engine::Application::SetTargetFrameRate(1);
  engine::Application::SetPaused(true);
  EXPECT_EQ(engine::Application::targetFrameRate(), GameSettings::TargetFrameratePaused);
  engine::Application::SetTargetFrameRate(1);
  engine::Application::SetPaused(false);
  EXPECT_EQ(engine::Application::targetFrameRate(), GameSettings::TargetFramerate);

  // The daily coin reward: a second after the first start of the day.
  GameManager::GoToMainMenu();
  const int coins = Coins();
  Run(0.8f);
  EXPECT_FALSE(Find("DailyRewardPopup"));
  EXPECT_EQ(Coins(), coins);
  Run(0.4f);
  ASSERT_TRUE(Active("DailyRewardPopup"));
  EXPECT_EQ(Coins(), coins + GameSettings::IAPCoinsOpt1Amount());
  EXPECT_EQ(engine::KeyValueStore::Current().GetString(VIPManager::TODAY_PREFS), VIPManager::GetTodayString());
  Tap("DailyRewardPopup/Card/CollectButton");
  Run(0.5f);
  EXPECT_FALSE(Find("DailyRewardPopup"));

  // Once a day: the game started again the same day gives nothing, and its
  // second frame-rate manager steps aside for the first.
  ReloadScene();
  Run(1.5f);
  EXPECT_FALSE(Find("DailyRewardPopup"));
  EXPECT_EQ(Coins(), coins + GameSettings::IAPCoinsOpt1Amount());
  EXPECT_EQ(FramerateManager::Instance(), framerate);
  // The next day it comes again.
  GameClock::SetFixedDate(std::chrono::year{2026} / std::chrono::December / std::chrono::day{25});
  ReloadScene();
  Run(1.2f);
  EXPECT_TRUE(Active("DailyRewardPopup"));
  EXPECT_EQ(Coins(), coins + 2 * GameSettings::IAPCoinsOpt1Amount());
  Tap("DailyRewardPopup/Card/CollectButton");
  Run(0.5f);

  // The coins "+" on the menu's top bar opens the coin offer; a video
  // watched to the end pays, closes it and confirms.
  GameManager::GoToMainMenu();
  Run(0.5f);
  Node* plus = FindByName(Find("Canvas"), "AddCoins");
  ASSERT_TRUE(plus && plus->activeInHierarchy());
  // (Sounds are caught while their sources live: a few frames.)
  Strings opening = SoundsOf([&] { Tap(plus->Path()); });
  ASSERT_TRUE(Active("CoinOfferPopup"));
  EXPECT_EQ(opening, Strings{}) << "asked for, not refused: no refusal sound";
  const int before = Coins();
  Tap("CoinOfferPopup/Card/AdsButton");
  for (int i = 0; i < 120 && !network->IsShowing(); ++i) FrameLoop::RunFrame();
  ASSERT_TRUE(network->IsShowing());
  Run(1.1f);  // the whole advert
  Strings paid = SoundsOf([&] {
    network->Overlay()->CloseButton()->Press();
    FrameLoop::RunFrames(6);
  });
  Run(0.5f);
  EXPECT_EQ(Coins(), before + GameSettings::WatchAdsCoinsReward());
  EXPECT_FALSE(Find("CoinOfferPopup"));
  EXPECT_TRUE(Active("PopupPurchaseSuccess"));
  EXPECT_EQ(paid, (Strings{"coins-earned", "successful-purchase"}));
}

}  // namespace
