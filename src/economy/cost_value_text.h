#pragma once
// The price and the win reward of one difficulty in a translated label
// ("Cost $ · Win $"): first the price, then the price times the multiplier.
#include "economy/value_texts.h"

class CostValueText : public ValueTexts {
 public:
  enum class Type { Easy = 0, Medium = 1, Hard = 2 };

  Type type = Type::Easy;

  CostValueText() = default;
  explicit CostValueText(Type type) : type(type) {}

  void SetValues() override;
};
