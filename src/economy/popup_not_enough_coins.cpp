#include "economy/popup_not_enough_coins.h"

#include <algorithm>
#include <string>

#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "ui/sfx.h"

void PopupNotEnoughCoins::OnEnable() {
  PopupPurchase::OnEnable();
  if (playRefusalSound) SFX::Play("not-enough-coins");
}

void PopupNotEnoughCoins::SetNeededCoins(int value) {
  neededCoins = value;
  // The last advert may bring more than was missing; the popup then closes
  // showing "-0" rather than "--50".
  if (engine::Label* label = neededCoinsText.Get()) label->text = "-" + std::to_string(std::max(0, value));
}

void PopupNotEnoughCoins::OnClickAds() {
  engine::Ref<PopupNotEnoughCoins> self = this;
  RewardedAds().Show("coins-reward", loadingScreen, nullptr,
                     [self, success = popupSuccess](bool fullyWatched) {
                       if (!fullyWatched) return;
                       // Watched is watched: the coins come even if the popup has gone meanwhile.
                       const int reward = GameSettings::WatchAdsCoinsReward();
                       CoinsManager::Add(reward);
                       PopupNotEnoughCoins* popup = self.Get();
                       if (popup) popup->SetNeededCoins(popup->neededCoins - reward);
                       // Closed before the confirmation opens: each popup restores the game
                       // state it found, so the later one must close last or the game would
                       // stay paused behind them.
                       if (popup && popup->neededCoins <= 0) popup->Close();
                       PopupPurchaseSuccess::Instantiate(success, PopupPurchaseSuccess::INGAME_COINS);
                     });
}
