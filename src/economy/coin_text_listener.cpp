/*
 * Subscribes to the coin event while enabled and rewrites the label with each balance it
 * announces.
 */
#include "economy/coin_text_listener.h"

#include "economy/game_settings.h"
#include "engine/node.h"

void CoinTextListener::Awake() {
  if (!text) text = GetComponent<engine::Label>();
}

void CoinTextListener::OnEnable() {
  // The flag pairs one subscription with one removal, so repeated enabling cannot add a second
  // handler.
  if (!subscribed_) {
    token_ = GameSettings::onUpdateCoins.Add([this](int value) { UpdateValue(value); });
    subscribed_ = true;
  }
  // Changes made while disabled were not heard, so the balance is read afresh.
  UpdateValue(GameSettings::Coins());
}

void CoinTextListener::OnDisable() {
  if (!subscribed_) return;
  GameSettings::onUpdateCoins.Remove(token_);
  subscribed_ = false;
}

void CoinTextListener::UpdateValue(int value) {
  engine::Label* label = text.Get();
  if (!label) return;
  const std::string number = std::to_string(value);
  if (textString.empty()) {
    label->text = number;
    return;
  }
  std::string shown;
  for (char c : textString) {
    // Every mark is replaced, so a text with two of them shows the number twice.
    if (c == replaceChar) {
      shown += number;
    } else {
      shown.push_back(c);
    }
  }
  label->text = std::move(shown);
}
