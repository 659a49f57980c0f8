// The shipped events pack: it loads whole through the game's own reader,
// has the three events (one active on 2026-12-24, one over, one to come),
// and every level is a fair puzzle: one solution by line logic alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources.h"
#include "events/event_pack_reader.h"
#include "events/nonogram_events_state.h"
#include "level_check.h"

namespace {

using namespace std::chrono;

TEST(EventContent, ShippedPackIsWholeAndEveryLevelFair) {
  const std::string folder = (std::filesystem::path(NONOGRAM_SOURCE_DIR) / "assets" / "RemoteAssets" / "NonogramEventsPack").string();
  FolderPackSource source(folder, "the built-in pack");
  EventPackReadResult r = ReadEventPack(source);
  ASSERT_TRUE(r.pack) << r.error;
  ASSERT_EQ(r.pack->events.size(), 3u);
  const auto today = 2026y / December / 24d;
  int active = 0, over = 0, coming = 0;
  for (const auto& evt : r.pack->events) {
    if (NonogramEventsPack::IsActive(*evt, today)) ++active;
    else if (evt->endDate < Date(24, 12, 2026)) ++over;
    else ++coming;
    ASSERT_EQ(evt->eventStages.size(), 3u) << evt->eventName;
    EXPECT_EQ(NonogramEventsState::GetTotalLevelsCount(*evt), 29) << evt->eventName;
    for (const auto& stage : evt->eventStages)
      for (const auto& level : stage.levels) {
        const content::SectionCheck check = content::CheckWhole(*level.level);
        EXPECT_TRUE(check.unique) << evt->eventName;
        EXPECT_TRUE(check.fillInBounds()) << evt->eventName << " " << check.fill;
      }
  }
  EXPECT_EQ(active, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(coming, 1);
}

}  // namespace
