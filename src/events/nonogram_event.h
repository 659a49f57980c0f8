#pragma once
// One authored seasonal event: its id, its name id, its validity window, its
// menu icon and its stages, each a postcard with a cover painting and an
// ordered list of levels. Events come from a pack (NonogramEventsPack) and are
// read-only while the game runs; progress lives in the key-value storage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "daily/date.h"
#include "engine/template.h"
#include "engine/texture.h"

class NonogramEventPopup;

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
  Date startDate;
  Date endDate;
  // Authored but not read: the entry price and rewards in force are the game settings'.
  int32_t price = 1500;
  int32_t hintsRewards = 3;
  int32_t coinsRewards = 1500;
  engine::TexturePtr eventIcon;
  // Shown instead of the default entry popup when set.
  engine::Template<NonogramEventPopup> customEventPopup;
  std::vector<EventStage> eventStages;

  int32_t EventId() const { return eventId; }
  const std::string& EventName() const { return eventName; }
  const engine::TexturePtr& EventIcon() const { return eventIcon; }
  const Date& StartDate() const { return startDate; }
  const Date& EndDate() const { return endDate; }
  const std::vector<EventStage>& EventStages() const { return eventStages; }
  int32_t Price() const { return price; }
  int32_t HintsRewards() const { return hintsRewards; }
  int32_t CoinsRewards() const { return coinsRewards; }
  const engine::Template<NonogramEventPopup>& CustomEventPopup() const { return customEventPopup; }
};

using NonogramEventPtr = std::shared_ptr<NonogramEvent>;
