#pragma once
// Who wants the event lists: the active events once the pack has loaded, and
// the events that were active at the previous load and are no longer.
#include <vector>

#include "engine/component.h"
#include "events/nonogram_event.h"

class INonogramEventsConsumer {
 public:
  virtual ~INonogramEventsConsumer() = default;
  virtual void OnLoadAvailableEvents(const std::vector<NonogramEventPtr>& events) = 0;
  virtual void OnEventExpired(const std::vector<NonogramEventPtr>& events) = 0;
};

// A component that subscribes itself while it exists.
class NonogramEventsConsumer : public engine::Component, public INonogramEventsConsumer {
 protected:
  void Awake() override;
  void OnDestroy() override;
};
