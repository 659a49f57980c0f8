#pragma once
// The entry popup of an event: its name, what its postcards pay, and a start
// button that charges the entry price (the game settings' EventsEntryPrice).
// Without the coins it opens the not-enough-coins popup and stays open.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/template.h"
#include "events/nonogram_event.h"
#include "ui/close_button_popup_screen.h"

class PopupNotEnoughCoins;

namespace engine {
class Button;
class Label;
}  // namespace engine

class NonogramEventPopup : public CloseButtonPopupScreen {
 public:
  static constexpr std::string_view STR_CHAR = "$";

  engine::Ref<engine::Button> startEventButton;
  engine::Ref<engine::Label> eventName;
  engine::Ref<engine::Label> rewardsText;
  engine::Ref<engine::Label> enterEventButtonText;
  engine::Template<PopupNotEnoughCoins> notEnoughCoinsPopup;
  // Authoring's own parts that show the event (icon, per-postcard rows); may be empty.
  std::function<void(NonogramEventPopup&, const NonogramEvent&)> showEvent;

  const engine::Template<PopupNotEnoughCoins>& NotEnoughCoinsPopup() const { return notEnoughCoinsPopup; }

  void SetEvent(const NonogramEventPtr& evt, std::function<void()> onStartEvent);
  static std::string GetRewardsString(const NonogramEvent& evt);

  int price() const { return price_; }

 protected:
  void OnDestroy() override;

 private:
  void OnStart();
  int price_ = 0;
  std::function<void()> onStartEvent_;
  engine::Event<>::Subscription click_;
};
