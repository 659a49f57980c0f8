/*
 * Moves coins in and out of the balance in GameSettings and works out what each difficulty costs
 * and pays. Arithmetic is done in 64 bits and brought back to int by Clamped, so large numbers
 * stop at the limit instead of wrapping.
 */
#include "economy/coins_manager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "economy/game_settings.h"
#include "engine/log.h"
#include "progress/level_info.h"
#include "ui/sfx.h"

namespace {

// Remote tuning can hand us any numbers: sums and products stay within int.
int Clamped(int64_t value) {
  // Int's largest value plus 1 comes back as the largest value, not as a negative balance.
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void CoinsManager::Add(int amount) {
  if (amount < 0) {
    engine::Log::Warning("You cannot add negative values to the coins count");
    return;
  }
  GameSettings::SetCoins(Clamped(int64_t{GameSettings::Coins()} + amount));
  SFX::Play("coins-earned");
}

bool CoinsManager::TrySpend(int amount) {
  const int coins = GameSettings::Coins();
  if (coins < amount) return false;
  GameSettings::SetCoins(Clamped(int64_t{coins} - amount));
  return true;
}

bool CoinsManager::TrySpend(int amount, int& neededCoins) {
  const int coins = GameSettings::Coins();
  // With 30 coins and a price of 50 this is 20 and the spend is refused; with 50 coins and a price
  // of 30 it is -20 and goes through.
  neededCoins = Clamped(int64_t{amount} - coins);
  if (neededCoins > 0) return false;
  GameSettings::SetCoins(Clamped(int64_t{coins} - amount));
  return true;
}

int CoinsManager::GetDifficultyPrice(LevelDifficulty difficulty) {
  switch (difficulty) {
    case LevelDifficulty::Easy: return GameSettings::PriceGameEasy();
    case LevelDifficulty::Medium: return GameSettings::PriceGameMedium();
    case LevelDifficulty::Hard: return GameSettings::PriceGameHard();
    default: break;
  }
  engine::Log::Error("There is no value setted for this difficulty: " + LevelInfo::DifficultyName(difficulty));
  return 0;
}

int CoinsManager::GetDifficultyReward(LevelDifficulty difficulty) {
  // A price of 50 and a multiplier of 3 pay 150; a difficulty without a price pays 0.
  return Clamped(int64_t{GetDifficultyPrice(difficulty)} * GameSettings::WinRewardMultiplier());
}
