/*
 * Shows one event as a menu icon and passes taps on to NonogramEventStarter. SetEvent stores the
 * event, activates the node and lets SetIcon apply picture, name, look and badge. OnEnable repeats
 * this, so an icon that comes back on screen reflects progress made meanwhile. isEventExpired has
 * to be set before SetEvent, because SetIcon takes the look from it.
 */
#include "events/events_icon.h"

#include "engine/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "events/nonogram_event_starter.h"
#include "events/nonogram_events_state.h"
#include "localization/translation_manager.h"

void EventsIcon::Awake() {
  if (button) click_ = button->onClick.Subscribe([this] { OnClick(); });
  if (!animator) animator = GetComponent<engine::Animator>();
  if (animator) animator->keepStateOnDisable = true;
}

void EventsIcon::OnEnable() {
  // The icon can be enabled before SetEvent has given it an event.
  if (!_nonogramEvent) return;
  // Goes first: it sets the look from isEventExpired and would undo the grey look applied below.
  SetIcon(_nonogramEvent);
  // Concluded while the game ran: grey and inert from now on.
  if (NonogramEventsState::IsEventConcluded(*_nonogramEvent)) SetExpired(true);
}

void EventsIcon::SetEvent(const NonogramEventPtr& evt) {
  _nonogramEvent = evt;
  node()->SetActive(true);
  SetIcon(evt);
}

void EventsIcon::SetIcon(const NonogramEventPtr& evt) {
  if (!evt) return;
  if (eventIcon) eventIcon->SetTexture(evt->eventIcon);
  if (eventName) eventName->text = TranslationManager::GetText(evt->eventName);
  SetExpired(isEventExpired);
  SetNewEventWarning(!NonogramEventsState::IsEventStarted(*evt));
}

void EventsIcon::SetExpired(bool expired) {
  SetStateAnimation(!expired);
  if (button) button->interactable = !expired;
}

void EventsIcon::SetNewEventWarning(bool isNewEvent) {
  if (warningIcon) warningIcon->SetActive(isNewEvent);
}

void EventsIcon::SetStateAnimation(bool iconActive) {
  if (animator) animator->SetBool("Active", iconActive);
}

void EventsIcon::OnClick() { NonogramEventStarter::StartEvent(_nonogramEvent, eventPopup, eventsUI); }
