#pragma once
// A number on the difficulty choice: a difficulty's price or its win reward,
// read again each time the label is shown, since the remote tuning may have
// changed the prices since the last time.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "helpers/game_types.h"

namespace engine {
class Label;
}

class DifficultyPriceLabel : public engine::Component {
 public:
  enum class Value { Price, Reward };

  DifficultyPriceLabel() = default;
  DifficultyPriceLabel(LevelDifficulty difficulty, Value value) : difficulty(difficulty), value(value) {}

  LevelDifficulty difficulty = LevelDifficulty::Easy;
  Value value = Value::Price;
  // The label on the same node when left empty.
  engine::Ref<engine::Label> text;

  static int Amount(LevelDifficulty difficulty, Value value);
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
};
