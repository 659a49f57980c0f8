#pragma once
// What a tap on an event opens: the paid entry popup the first time, the
// event screen once the player has entered.
#include "engine/template.h"
#include "events/nonogram_event.h"

class NonogramEventPopup;
class NonogramEventsUI;

class NonogramEventStarter {
 public:
  NonogramEventStarter() = delete;
  static void StartEvent(const NonogramEventPtr& evt, const engine::Template<NonogramEventPopup>& eventPopupPrefab,
                         const engine::Template<NonogramEventsUI>& eventsUI);
  // Marks the event entered and opens its screen.
  static void InitEvent(const NonogramEventPtr& evt, const engine::Template<NonogramEventsUI>& eventsUI);
};
