#pragma once
// Opened by the hint button when no hint is left. Two ways out: buy a pack
// of three hints for InGameHintsPrice coins (too few coins opens the
// not-enough-coins popup above this one, with the missing amount), or watch
// an advert for one hint. The buy label turns translucent dark red while the
// player cannot afford the pack.
#include "economy/popup_not_enough_coins.h"
#include "engine/math.h"

class PopupNotEnoughHints : public PopupNotEnoughCoins {
 public:
  using PopupNotEnoughCoins::PopupNotEnoughCoins;

  static constexpr engine::Color CANNOT_AFFORD_COLOR{0.7f, 0, 0, 0.5f};
  static constexpr int HINTS_PACK_SIZE = 3;

  engine::Template<PopupPurchaseSuccess> purchaseSuccessPopup;
  engine::Template<PopupNotEnoughCoins> notEnoughCoinsPopup;
  engine::Template<PopupScreen> loadScreen;
  // The label inside the buy button, found when the popup is created.
  engine::Ref<engine::Label> buyText;
  engine::Color buyTextDefaultColor = engine::Color::White();

  void OnClickBuy() override;
  void OnClickAds() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PaintBuyText();
  engine::EventToken coinsToken_ = 0;
  bool listening_ = false;
};
