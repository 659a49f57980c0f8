#pragma once
// The controller of the seasonal events. For now only the event being played,
// which the level play controller reads when an event level is won; loading
// the pack, the active lists and starting levels come with the events.
#include "events/nonogram_event.h"

class EventsManager {
 public:
  // The event whose level is being played or was played last; never cleared.
  static const NonogramEventPtr& playingEvent() { return playingEvent_; }
  static void SetPlayingEvent(NonogramEventPtr evt) { playingEvent_ = std::move(evt); }

 private:
  inline static NonogramEventPtr playingEvent_;
};
