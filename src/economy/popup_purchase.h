#pragma once
// Base of the offer popups: a buy button and an advert button besides the
// close button. The buttons are bound when the popup is created, or at its
// first frame when they were set afterwards.
#include <memory>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "services/ads.h"
#include "ui/close_button_popup_screen.h"

class PopupPurchase : public CloseButtonPopupScreen {
 public:
  using CloseButtonPopupScreen::CloseButtonPopupScreen;

  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Button> adsButton;
  // Raised by the default OnClickBuy.
  engine::Event<> onClickBuy;

  // Where the advert offers go; the game's rewarded adverts when left empty.
  // Popups opened from this one are handed the same.
  std::shared_ptr<Ads::IRewardedAds> rewardedAds;

  virtual void OnClickBuy() { onClickBuy.Raise(); }
  virtual void OnClickAds() = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Ads::IRewardedAds& RewardedAds();

 private:
  void BindButtons();
  engine::Ref<engine::Button> boundBuy_, boundAds_;
  engine::EventToken buyToken_ = 0, adsToken_ = 0;
};
