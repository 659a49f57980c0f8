#pragma once
// One authored seasonal event: its id, its name id and its stages, each a
// postcard with a cover painting and an ordered list of levels. For now only
// what a played event level needs; the pack, its dates and its popups come
// with the events themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"

class NonogramEvent {
 public:
  // One puzzle: the full-resolution picture shown when solved, and the
  // puzzle picture whose pixels make the board (the whole picture).
  class Level {
   public:
    engine::TexturePtr highRes;
    engine::TexturePtr level;
  };

  // One postcard.
  class EventStage {
   public:
    engine::TexturePtr coverImage;
    std::vector<Level> levels;

    const engine::TexturePtr& CoverImage() const { return coverImage; }
    const std::vector<Level>& Levels() const { return levels; }
  };

  int32_t eventId = 0;
  // A text id, not display text.
  std::string eventName;
  std::vector<EventStage> eventStages;

  int32_t EventId() const { return eventId; }
  const std::string& EventName() const { return eventName; }
  const std::vector<EventStage>& EventStages() const { return eventStages; }
};

using NonogramEventPtr = std::shared_ptr<NonogramEvent>;
