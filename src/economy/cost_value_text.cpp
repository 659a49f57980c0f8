/*
 * Maps the label's type to a difficulty and passes its price, then its reward, to ReplaceValues;
 * an unlisted type returns before that call.
 */
#include "economy/cost_value_text.h"

#include "economy/coins_manager.h"

void CostValueText::SetValues() {
  LevelDifficulty difficulty = LevelDifficulty::None;
  switch (type) {
    case Type::Easy: difficulty = LevelDifficulty::Easy; break;
    case Type::Medium: difficulty = LevelDifficulty::Medium; break;
    case Type::Hard: difficulty = LevelDifficulty::Hard; break;
    default: return;
  }
  ReplaceValues({CoinsManager::GetDifficultyPrice(difficulty), CoinsManager::GetDifficultyReward(difficulty)});
}
