#pragma once
// Events built in code for the tests: stages of given sizes with one-pixel
// pictures, and a pack of such events with dates.
#include <initializer_list>
#include <memory>

#include "engine/texture.h"
#include "events/nonogram_event.h"
#include "events/nonogram_events_pack.h"

namespace event_test {

inline NonogramEventPtr MakeEvent(int id, std::initializer_list<int> stageSizes = {4, 9, 16}) {
  auto evt = std::make_shared<NonogramEvent>();
  evt->eventId = id;
  evt->eventName = "event-" + std::to_string(id);
  for (int n : stageSizes) {
    NonogramEvent::EventStage stage;
    stage.coverImage = std::make_shared<engine::Texture>(4, 4, engine::Color::White());
    for (int i = 0; i < n; ++i)
      stage.levels.push_back({std::make_shared<engine::Texture>(8, 8), std::make_shared<engine::Texture>(5, 5)});
    evt->eventStages.push_back(std::move(stage));
  }
  return evt;
}

// Active from `start` to `end` (dates as day, month, year at 00:00).
inline NonogramEventPtr MakeDatedEvent(int id, Date start, Date end) {
  NonogramEventPtr evt = MakeEvent(id, {1});
  evt->startDate = start;
  evt->endDate = end;
  return evt;
}

}  // namespace event_test
