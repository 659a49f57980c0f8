/*
 * Fills an event's entry popup and handles the purchase. SetEvent writes the texts and keeps the
 * price and the start callback; OnStart later spends that price, then closes the popup and runs
 * the callback, or opens the not-enough-coins popup with the amount TrySpend reported. Price and
 * rewards come from GameSettings, not from the event.
 */
#include "events/nonogram_event_popup.h"

#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "economy/popup_not_enough_coins.h"
#include "engine/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localization/translation_manager.h"

namespace {
// The search resumes after the inserted text, so a replacement that itself contains the searched
// text cannot loop forever. The searched text must not be empty.
std::string ReplaceAll(std::string text, std::string_view what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}
}  // namespace

void NonogramEventPopup::SetEvent(const NonogramEventPtr& evt, std::function<void()> onStartEvent) {
  if (!evt) return;
  if (eventName)
    eventName->text = ReplaceAll(TranslationManager::GetText("event-title"), STR_CHAR,
                                 TranslationManager::GetText(evt->eventName));
  // Kept until the tap, so the player is charged the amount shown even if the setting changes
  // meanwhile.
  price_ = GameSettings::EventsEntryPrice();
  // A price of zero or less shows the plain play text instead of an amount.
  if (enterEventButtonText)
    enterEventButtonText->text = price_ <= 0 ? TranslationManager::GetText("play")
                                             : ReplaceAll(TranslationManager::GetText("enter-event"), STR_CHAR,
                                                          std::to_string(price_));
  if (rewardsText) rewardsText->text = GetRewardsString(*evt);
  onStartEvent_ = std::move(onStartEvent);
  // Drops the subscription of an earlier SetEvent, even if there is no button now.
  click_ = {};
  if (startEventButton) click_ = startEventButton->onClick.Subscribe([this] { OnStart(); });
  // Called last, so it can build on the texts set above or replace them.
  if (showEvent) showEvent(*this, *evt);
}

void NonogramEventPopup::OnStart() {
  // The price and the entry it buys are stored together, or neither.
  engine::KeyValueStore::Transaction transaction;
  int neededCoins = 0;
  if (CoinsManager::TrySpend(price_, neededCoins)) {
    // The popup goes first: what starts may open the next screen over it.
    auto start = onStartEvent_;
    // start is a local copy, so it can still be called if closing destroys this popup and its
    // members.
    Close();
    if (start) start();
    return;
  }
  if (PopupNotEnoughCoins* popup = PopupScreen::Instantiate(notEnoughCoinsPopup)) popup->SetNeededCoins(neededCoins);
}

// Adds up the easy, medium and hard rewards and gives each kind one line, left out when its sum is
// not positive. Coins of 100, 200 and 300 with no hints give a single line for 600.
std::string NonogramEventPopup::GetRewardsString(const NonogramEvent&) {
  const int coins = GameSettings::EventsRewardsEasyCoins() + GameSettings::EventsRewardsMedCoins() +
                    GameSettings::EventsRewardsHardCoins();
  const int hints = GameSettings::EventsRewardsEasyHints() + GameSettings::EventsRewardsMedHints() +
                    GameSettings::EventsRewardsHardHints();
  std::string text;
  if (coins > 0) text += ReplaceAll(TranslationManager::GetText("event-reward-coins"), STR_CHAR, std::to_string(coins)) + "\n";
  if (hints > 0) text += ReplaceAll(TranslationManager::GetText("event-reward-hints"), STR_CHAR, std::to_string(hints)) + "\n";
  return text;
}

void NonogramEventPopup::OnDestroy() {
  click_ = {};
  CloseButtonPopupScreen::OnDestroy();
}
