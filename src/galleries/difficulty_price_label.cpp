/*
 * Writes a difficulty's price or win reward into a label, asking CoinsManager afresh on each
 * refresh; an assigned label wins over the node's own, and without either nothing is written.
 */
#include "galleries/difficulty_price_label.h"

#include "economy/coins_manager.h"
#include "engine/node.h"
#include "engine/ui/label.h"

void DifficultyPriceLabel::Awake() {
  if (!text) text = GetComponent<engine::Label>();
}

int DifficultyPriceLabel::Amount(LevelDifficulty difficulty, Value value) {
  return value == Value::Price ? CoinsManager::GetDifficultyPrice(difficulty)
                               : CoinsManager::GetDifficultyReward(difficulty);
}

void DifficultyPriceLabel::Refresh() {
  if (engine::Label* label = text.Get()) label->text = std::to_string(Amount(difficulty, value));
}
