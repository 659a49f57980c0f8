#pragma once
// The main menu's row of events: an icon per active event not yet concluded,
// then a grey icon per event that has expired since the previous run.
#include <vector>

#include "engine/object.h"
#include "engine/template.h"
#include "events/nonogram_events_consumer.h"

class EventsIcon;

namespace engine {
class Node;
}

class EventsIconsManager : public NonogramEventsConsumer {
 public:
  engine::Template<EventsIcon> eventsIconPrefab;
  engine::Ref<engine::Node> iconsContainer;
  std::vector<engine::Ref<EventsIcon>> icons;
  // Shown while it holds at least one icon (the row's title goes with it).
  engine::Ref<engine::Node> row;

  void OnLoadAvailableEvents(const std::vector<NonogramEventPtr>& events) override;
  void OnEventExpired(const std::vector<NonogramEventPtr>& events) override;

 private:
  EventsIcon* MakeIcon(const NonogramEventPtr& evt, bool expired);
  void UpdateRow();
  // Given the lists again (a menu built after the load), the row is rebuilt, not doubled.
  void Clear(std::vector<engine::Ref<EventsIcon>>& list);
  std::vector<engine::Ref<EventsIcon>> expiredIcons_;
};
