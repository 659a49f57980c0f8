/*
 * Sells hints for coins or for a watched advert, and keeps the buy label's colour in step with the
 * balance. While enabled it listens to onUpdateCoins, so coins gained elsewhere repaint the label
 * at once. Each successful way adds the hints, closes this popup, then opens the confirmation.
 */
#include "economy/popup_not_enough_hints.h"

#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "engine/node.h"

void PopupNotEnoughHints::Awake() {
  PopupNotEnoughCoins::Awake();
  if (engine::Button* button = buyButton.Get())
    if (engine::Node* node = button->node()) buyText = node->GetComponentInChildren<engine::Label>(true);
  // Read once at creation, since PaintBuyText overwrites the label's colour and a later read could
  // take the red for the default.
  if (engine::Label* label = buyText.Get()) buyTextDefaultColor = label->color;
}

void PopupNotEnoughHints::OnEnable() {
  PopupNotEnoughCoins::OnEnable();
  PaintBuyText();
  // Coins won in the not-enough-coins popup above may make the pack affordable.
  if (!listening_) {
    coinsToken_ = GameSettings::onUpdateCoins.Add([this](int) { PaintBuyText(); });
    listening_ = true;
  }
}

void PopupNotEnoughHints::OnDisable() {
  // The handler holds a bare this, so it must not stay registered after the popup stops listening.
  if (listening_) GameSettings::onUpdateCoins.Remove(coinsToken_);
  listening_ = false;
  PopupNotEnoughCoins::OnDisable();
}

void PopupNotEnoughHints::PaintBuyText() {
  engine::Label* label = buyText.Get();
  if (!label) return;
  // At a price of 1000, a balance of 999 paints red and 1000 the default.
  label->color = GameSettings::Coins() >= GameSettings::InGameHintsPrice() ? buyTextDefaultColor : CANNOT_AFFORD_COLOR;
}

void PopupNotEnoughHints::OnClickBuy() {
  int needed = 0;
  if (CoinsManager::TrySpend(GameSettings::InGameHintsPrice(), needed)) {
    GameSettings::SetHints(GameSettings::Hints() + HINTS_PACK_SIZE);
    Close();
    PopupPurchaseSuccess::Instantiate(purchaseSuccessPopup, PopupPurchaseSuccess::INGAME_HINTS_PACK);
    return;
  }
  PopupNotEnoughCoins* coins = PopupScreen::Instantiate(notEnoughCoinsPopup);
  if (!coins) return;
  coins->rewardedAds = rewardedAds;
  coins->SetNeededCoins(needed);
}

void PopupNotEnoughHints::OnClickAds() {
  // The popup may be gone when the advert ends: the hint is still granted, and the template is
  // captured by itself for that case.
  engine::Ref<PopupNotEnoughHints> self = this;
  RewardedAds().Show("ingame-hints", loadScreen, nullptr, [self, success = purchaseSuccessPopup](bool fullyWatched) {
    if (!fullyWatched) return;
    GameSettings::SetHints(GameSettings::Hints() + GameSettings::WatchAdsHintsReward());
    if (PopupNotEnoughHints* popup = self.Get()) popup->Close();
    PopupPurchaseSuccess::Instantiate(success, PopupPurchaseSuccess::REWARD_HINTS);
  });
}
