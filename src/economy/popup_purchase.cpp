/*
 * Routes the clicks of both buttons to the virtual handlers and picks the source of adverts.
 */
#include "economy/popup_purchase.h"

void PopupPurchase::Awake() {
  CloseButtonPopupScreen::Awake();
  BindButtons();
}

void PopupPurchase::Start() {
  CloseButtonPopupScreen::Start();
  BindButtons();
}

void PopupPurchase::OnDestroy() {
  // The handlers hold a bare this, so they leave any button that still exists.
  if (auto* b = boundBuy_.Get()) b->onClick.Remove(buyToken_);
  if (auto* b = boundAds_.Get()) b->onClick.Remove(adsToken_);
  boundBuy_.Reset();
  boundAds_.Reset();
  CloseButtonPopupScreen::OnDestroy();
}

void PopupPurchase::BindButtons() {
  // Awake and Start both come here; a button already bound is skipped, so one click runs its
  // handler once.
  if (!boundBuy_ && buyButton) {
    boundBuy_ = buyButton;
    buyToken_ = boundBuy_->onClick.Add([this] { OnClickBuy(); });
  }
  if (!boundAds_ && adsButton) {
    boundAds_ = adsButton;
    adsToken_ = boundAds_->onClick.Add([this] { OnClickAds(); });
  }
}

Ads::IRewardedAds& PopupPurchase::RewardedAds() {
  static Ads::Rewarded gameAdverts;
  return rewardedAds ? *rewardedAds : gameAdverts;
}
