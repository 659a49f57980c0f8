/*
 * Checks how coins are earned, spent and priced: each test puts a balance or a tuning value into
 * GameSettings, calls CoinsManager, then reads back the balance, the onUpdateCoins announcements
 * and the log. Sounds are checked through the log too, because the fixture's sound list is empty.
 * The starting balance is set before the handler and the capture are created, so only what the
 * call under test causes is counted. All state is shared through GameSettings, which the fixture
 * resets around each test.
 */
#include "economy/coins_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "economy/economy_fixture.h"
#include "economy/game_settings.h"
#include "engine/log.h"

namespace {

using engine::LogLevel;

class CoinsManagerTest : public EconomyTest {};

TEST_F(CoinsManagerTest, AddStoresAnnouncesAndPlaysTheCoinSoundEvenForZero) {
  GameSettings::SetCoins(250);
  std::vector<int> announced;
  HandlerGuard guard(GameSettings::onUpdateCoins, [&](int v) { announced.push_back(v); });
  engine::Log::Capture capture;
  CoinsManager::Add(100);
  // Adding zero leaves 350 as it is but still announces and plays, hence two equal entries and two
  // sounds below.
  CoinsManager::Add(0);
  EXPECT_EQ(GameSettings::Coins(), 350);
  EXPECT_EQ(announced, (std::vector<int>{350, 350}));
  EXPECT_EQ(Played(capture, "coins-earned"), 2u);
  // Stored at once: a fresh load of the record sees it.
  GameSettings::ResetInstance();
  EXPECT_EQ(GameSettings::Coins(), 350);
}

TEST_F(CoinsManagerTest, ANegativeAmountIsRefusedWithAWarningAndNoSound) {
  GameSettings::SetCoins(250);
  int announced = 0;
  HandlerGuard guard(GameSettings::onUpdateCoins, [&](int) { ++announced; });
  engine::Log::Capture capture;
  CoinsManager::Add(-5);
  EXPECT_EQ(GameSettings::Coins(), 250);
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(Played(capture, "coins-earned"), 0u);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "You cannot add negative values to the coins count"));
}

TEST_F(CoinsManagerTest, SpendingTakesOnlyWhatThePlayerHasAndNeverPlaysASound) {
  struct Case {
    // neededCoins is amount minus coins: 300 - 250 = 50 is missing, while 100 - 250 = -150 means
    // 150 are left over.
    int coins, amount;
    bool spent;
    int neededCoins, coinsAfter;
  };
  const Case cases[] = {
      {250, 300, false, 50, 250},  // refused: nothing changes
      {250, 250, true, 0, 0},      // all of it
      {250, 100, true, -150, 150},
      {0, 0, true, 0, 0},
      {-1, 0, false, 1, -1},       // coins not granted yet: nothing to spend
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coins << " coins, spend " << c.amount);
    // Both overloads must decide alike; the balance is set again for each because a successful
    // spend changes it.
    for (bool withNeeded : {false, true}) {
      GameSettings::SetCoins(c.coins);
      int announced = 0;
      HandlerGuard guard(GameSettings::onUpdateCoins, [&](int) { ++announced; });
      engine::Log::Capture capture;
      // A value no row expects, so an overload that leaves it unwritten fails the check.
      int needed = 12345;
      const bool spent = withNeeded ? CoinsManager::TrySpend(c.amount, needed) : CoinsManager::TrySpend(c.amount);
      EXPECT_EQ(spent, c.spent);
      EXPECT_EQ(GameSettings::Coins(), c.coinsAfter);
      // Spending zero of zero counts as a success and announces once, though the balance stays the
      // same.
      EXPECT_EQ(announced, c.spent ? 1 : 0);
      if (withNeeded) {
        EXPECT_EQ(needed, c.neededCoins);
      }
      EXPECT_EQ(Played(capture, "coins-earned"), 0u);
    }
  }
}

TEST_F(CoinsManagerTest, PricesAndWinRewardsByDifficulty) {
  struct Case {
    LevelDifficulty difficulty;
    int price, reward;
  };
  // The defaults: 100, 200, 300 to start, twice that for a win.
  for (const Case& c : {Case{LevelDifficulty::Easy, 100, 200}, Case{LevelDifficulty::Medium, 200, 400},
                        Case{LevelDifficulty::Hard, 300, 600}}) {
    EXPECT_EQ(CoinsManager::GetDifficultyPrice(c.difficulty), c.price);
    EXPECT_EQ(CoinsManager::GetDifficultyReward(c.difficulty), c.reward);
  }
  // Tuned values are read as they are now.
  GameSettings::SetPriceGameMedium(250);
  // The reward is price times multiplier: 250 * 3 = 750 for Medium, and 100 * 3 = 300 for the
  // untouched Easy price.
  GameSettings::SetWinRewardMultiplier(3);
  EXPECT_EQ(CoinsManager::GetDifficultyPrice(LevelDifficulty::Medium), 250);
  EXPECT_EQ(CoinsManager::GetDifficultyReward(LevelDifficulty::Medium), 750);
  EXPECT_EQ(CoinsManager::GetDifficultyReward(LevelDifficulty::Easy), 300);
}

TEST_F(CoinsManagerTest, ADifficultyWithoutAPriceCostsAndPaysNothing) {
  engine::Log::Capture capture;
  EXPECT_EQ(CoinsManager::GetDifficultyPrice(LevelDifficulty::None), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no value setted for this difficulty: None"));
  EXPECT_EQ(CoinsManager::GetDifficultyReward(LevelDifficulty::None), 0);
  // A value outside the priced difficulties also yields 0, and the log shows it as a bare number
  // where None appears by name.
  EXPECT_EQ(CoinsManager::GetDifficultyPrice(static_cast<LevelDifficulty>(7)), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no value setted for this difficulty: 7"));
}

TEST_F(CoinsManagerTest, HugeTunedValuesStopAtTheLargestBalanceInsteadOfWrapping) {
  constexpr int MAX = std::numeric_limits<int>::max();
  // Only 10 below the limit, so adding 100 would pass it by 90.
  GameSettings::SetCoins(MAX - 10);
  CoinsManager::Add(100);
  EXPECT_EQ(GameSettings::Coins(), MAX);
  // With a 32-bit int, 1073741823 * 3 = 3221225469 exceeds the limit of 2147483647.
  GameSettings::SetPriceGameHard(MAX / 2);
  GameSettings::SetWinRewardMultiplier(3);
  EXPECT_EQ(CoinsManager::GetDifficultyReward(LevelDifficulty::Hard), MAX);
  // From -1 the shortfall would be MAX + 1, which an int cannot hold, so it is reported as MAX.
  GameSettings::SetCoins(-1);
  int needed = 0;
  EXPECT_FALSE(CoinsManager::TrySpend(MAX, needed));
  EXPECT_EQ(needed, MAX);
  EXPECT_EQ(GameSettings::Coins(), -1);
}

}  // namespace
