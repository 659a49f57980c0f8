// The daily coin reward: once per calendar day of the device clock, a second
// after the first start of the day, with its popup and the achievements told.
#include "economy/vip_manager.h"

#include <gtest/gtest.h>

#include "economy/economy_fixture.h"
#include "economy/game_settings.h"
#include "engine/frame_loop.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "scenes/economy_popups.h"
#include "ui/close_button_popup_screen.h"

using engine::FrameLoop;

namespace {

class VIPManagerTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The hook reads the date member at every call, so a test moves the device to another day by
    // assigning to it.
    VIPManager::today = [this] { return date; };
    VIPManager::onVIP = [this] { ++achievementReports; };
    GameSettings::SetCoins(400);
  }
  void TearDown() override {
    // The hooks are static and hold a pointer to this fixture. Left in place, they would outlive
    // it and refer to a destroyed object.
    VIPManager::today = nullptr;
    VIPManager::onVIP = nullptr;
    EconomyTest::TearDown();
  }

  // A start of the game scene: a fresh manager, run for `seconds`.
  void StartGame(float seconds = 1.5f) {
    // Starting over drops the nodes of the previous run but leaves coins and the stored day alone,
    // so two calls in one test stand for two launches on the same device.
    FrameLoop::InitForTests();
    engine::Node::Create("SFX")->AddComponent<SFX>();
    economy_popups::AddVIPManager();
    FrameLoop::RunSeconds(seconds);
  }
  // A closed popup may still be in the scene tree, so being found by name is not enough to count.
  static size_t OpenRewardPopups() {
    size_t n = 0;
    for (auto* p : engine::SceneManager::SceneRoot()->GetComponentsInChildren<CloseButtonPopupScreen>())
      if (!p->IsClosed() && p->node()->name() == "DailyRewardPopup") ++n;
    return n;
  }

  // The order is day, month, year, as {31, 12, 2024} shows in the test below.
  VIPManager::LocalDate date{5, 3, 2021};
  int achievementReports = 0;
};

TEST_F(VIPManagerTest, TodayIsWrittenAsADateAtMidnight) {
  EXPECT_EQ(VIPManager::GetTodayString(), "0:0 5 3 2021");
  date = {31, 12, 2024};
  EXPECT_EQ(VIPManager::GetTodayString(), "0:0 31 12 2024");
}

TEST_F(VIPManagerTest, TheFirstStartOfADayGrantsTheRewardAfterASecond) {
  engine::Log::Capture capture;
  StartGame(0.9f);
  EXPECT_EQ(GameSettings::Coins(), 400);
  EXPECT_EQ(OpenRewardPopups(), 0u);
  // The day is not marked as used until the reward is granted. The two runs, 0.9 s and then 0.2 s,
  // land on either side of the one-second delay.
  EXPECT_TRUE(VIPManager::IsFirstTimeOpen());
  FrameLoop::RunSeconds(0.2f);
  EXPECT_EQ(GameSettings::Coins(), 500);
  EXPECT_EQ(Played(capture, "coins-earned"), 1u);
  EXPECT_EQ(OpenRewardPopups(), 1u);
  EXPECT_EQ(achievementReports, 1);
  EXPECT_EQ(engine::KeyValueStore::Current().GetString("VIP_FIRST_TIME_OPEN"), "0:0 5 3 2021");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "0:0 5 3 2021"));
  EXPECT_FALSE(VIPManager::IsFirstTimeOpen());
}

TEST_F(VIPManagerTest, OncePerDayAndAgainOnAnotherDay) {
  StartGame();
  StartGame();
  EXPECT_EQ(GameSettings::Coins(), 500);
  // The second start rebuilt the scene, so no popup here means that this start opened none.
  EXPECT_EQ(OpenRewardPopups(), 0u);
  EXPECT_EQ(achievementReports, 1);

  date = {6, 3, 2021};  // the next day
  StartGame();
  EXPECT_EQ(GameSettings::Coins(), 600);
  StartGame();
  EXPECT_EQ(GameSettings::Coins(), 600);

  // The stored day is tested for being different, not for being earlier, so going back pays again:
  // 600 becomes 700, the third grant of this test.
  date = {5, 3, 2021};  // the clock set back: another day than the stored one
  StartGame();
  EXPECT_EQ(GameSettings::Coins(), 700);
  EXPECT_EQ(achievementReports, 3);
}

TEST_F(VIPManagerTest, ADayStoredInAnotherFormCountsAsAnotherDay) {
  engine::KeyValueStore::Current().SetString("VIP_FIRST_TIME_OPEN", "05/03/2021");
  EXPECT_TRUE(VIPManager::IsFirstTimeOpen());
  StartGame();
  EXPECT_EQ(GameSettings::Coins(), 500);
  EXPECT_EQ(engine::KeyValueStore::Current().GetString("VIP_FIRST_TIME_OPEN"), "0:0 5 3 2021");
}

TEST_F(VIPManagerTest, TheRewardFollowsTheTunedAmount) {
  GameSettings::SetIAPCoinsOpt1Amount(250);
  StartGame();
  EXPECT_EQ(GameSettings::Coins(), 650);
}

// The two half seconds do not add up to one, because the wait starts afresh with each manager, and
// an unfinished wait stores nothing.
TEST_F(VIPManagerTest, LeavingBeforeTheSecondIsUpKeepsTheRewardForTheNextStart) {
  StartGame(0.5f);
  StartGame(0.5f);
  EXPECT_EQ(GameSettings::Coins(), 400);
  StartGame();
  EXPECT_EQ(GameSettings::Coins(), 500);
}

TEST_F(VIPManagerTest, TheDeviceClockGivesARealDate) {
  // Without the hook, Today falls back to the device clock, so the checks can be no tighter than
  // ranges.
  VIPManager::today = nullptr;
  const VIPManager::LocalDate now = VIPManager::Today();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
}

}  // namespace
