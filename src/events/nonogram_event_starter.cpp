/*
 * Decides what opens for an event from its stored started flag. StartEvent goes straight to the
 * event screen when the flag is set; otherwise it shows a popup and hands it InitEvent as the
 * callback, so this code stores nothing until the popup calls back.
 */
#include "events/nonogram_event_starter.h"

#include "events/nonogram_event_popup.h"
#include "events/nonogram_events_state.h"
#include "events/nonogram_events_ui.h"
#include "ui/popup_screen.h"

void NonogramEventStarter::StartEvent(const NonogramEventPtr& evt,
                                      const engine::Template<NonogramEventPopup>& eventPopupPrefab,
                                      const engine::Template<NonogramEventsUI>& eventsUI) {
  if (!evt) return;
  if (NonogramEventsState::IsEventStarted(*evt)) {
    NonogramEventsUI::Instantiate(eventsUI, evt);
    return;
  }
  // An event's own popup takes precedence over the shared one.
  const auto& popupTemplate = evt->customEventPopup ? evt->customEventPopup : eventPopupPrefab;
  NonogramEventPopup* popup = PopupScreen::Instantiate(popupTemplate);
  if (!popup) return;
  // Captured by value, since the callback may run after StartEvent's references have ended.
  popup->SetEvent(evt, [evt, eventsUI] { InitEvent(evt, eventsUI); });
}

void NonogramEventStarter::InitEvent(const NonogramEventPtr& evt, const engine::Template<NonogramEventsUI>& eventsUI) {
  NonogramEventsState::SetEventStarted(*evt);
  NonogramEventsUI::Instantiate(eventsUI, evt);
}
