#pragma once
// The economy's popups as the player sees them: not enough coins, not enough
// hints, the confirmation after a reward, the daily reward and the screen
// shown while an advert loads. Each is a card on a dimmed screen with its own
// canvas above the game; texts come from the translation table.
#include "engine/template.h"

namespace engine {
class Node;
}
class CloseButtonPopupScreen;
class PopupNotEnoughCoins;
class PopupNotEnoughHints;
class PopupPurchaseSuccess;
class PopupScreen;
class VIPManager;

namespace economy_popups {

// Popups draw above every screen of the game.
constexpr int POPUP_SORT_ORDER = 100;

// A small card with the advert icon and three dots in turn.
engine::Template<PopupScreen> AdLoadingScreen();
// The picture of what was won ("ingame-coins", "ingame-hints-pack",
// "reward-hints") and its text; "Collect" closes it.
engine::Template<PopupPurchaseSuccess> PurchaseSuccessPopup();
// The missing amount and an advert for coins.
engine::Template<PopupNotEnoughCoins> NotEnoughCoinsPopup();
// The same advert for coins, asked for (the main menu's coins "+"): the
// balance instead of a missing amount, no refusal sound. One advert watched
// to the end pays and closes it.
engine::Template<PopupNotEnoughCoins> CoinOfferPopup();
// The balance, an advert for one hint and the hint pack for coins.
engine::Template<PopupNotEnoughHints> NotEnoughHintsPopup();
// The daily coin reward.
engine::Template<CloseButtonPopupScreen> DailyRewardPopup();

// A VIPManager on a new node under `parent` (the scene root when null), with
// the daily reward popup.
VIPManager* AddVIPManager(engine::Node* parent = nullptr);

// The coin balance in a pill, the coin before the number, kept current:
// `height` tall, centred at `position` of `anchor` in `parent`.
engine::Node* BalanceChip(engine::Node* parent, const char* name, float anchorX, float anchorY, float x, float y,
                          float height = 96);

}  // namespace economy_popups
