#pragma once
// Opened by a payment that failed; the caller then tells it how much is
// missing. Its way out is the advert: each one watched to the end gives
// WatchAdsCoinsReward coins and lowers the missing amount, and the popup
// closes itself once nothing is missing. Opening it plays "not-enough-coins".
#include "economy/popup_purchase.h"
#include "economy/popup_purchase_success.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/label.h"
#include "ui/popup_screen.h"

class PopupNotEnoughCoins : public PopupPurchase {
 public:
  using PopupPurchase::PopupPurchase;

  engine::Template<PopupPurchaseSuccess> popupSuccess;
  // Shown while the advert loads.
  engine::Template<PopupScreen> loadingScreen;
  engine::Ref<engine::Label> neededCoinsText;
  int neededCoins = 0;
  // Off for the same offer opened on the player's own wish (the coins "+"):
  // nothing was refused there.
  bool playRefusalSound = true;

  // Shows the missing amount as "-150".
  void SetNeededCoins(int neededCoins);

  // The offer here is the advert alone.
  void OnClickBuy() override {}
  void OnClickAds() override;

 protected:
  void OnEnable() override;
};
