#pragma once
// The rules that move coins: adding (with the coin sound), spending only what
// the player has, and the price and win reward of each difficulty. Balances
// live in GameSettings, which stores every change and announces it.
#include "helpers/game_types.h"

class CoinsManager {
 public:
  // A negative amount is refused with a warning; otherwise adds it (0 too)
  // and plays "coins-earned".
  static void Add(int amount);
  // False, changing nothing, when the player has less than `amount`.
  static bool TrySpend(int amount);
  // `neededCoins` = amount - Coins: above 0 the spend is refused and nothing
  // changes; otherwise it is done (neededCoins is then 0 or less).
  static bool TrySpend(int amount, int& neededCoins);

  // 0 (and an error line) for a difficulty without a price.
  static int GetDifficultyPrice(LevelDifficulty difficulty);
  static int GetDifficultyReward(LevelDifficulty difficulty);
};
