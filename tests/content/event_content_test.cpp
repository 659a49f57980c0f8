// The shipped events pack: its manifest passes the checks a download gets,
// it has the three events (one active on 2026-12-24, one over, one to come),
// every file it names is a PNG, and every level is a fair puzzle: one
// solution by line logic alone. (The whole pack loading through the reader is
// the scripted event run's and the loader tests' part; decoding every
// painting here would cost seconds under the sanitizers.)
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources.h"
#include "events/event_pack_manifest.h"
#include "events/event_pack_reader.h"
#include "events/nonogram_events_pack.h"
#include "level_check.h"

namespace {

using namespace std::chrono;

TEST(EventContent, ShippedPackIsWholeAndEveryLevelFair) {
  const std::string folder =
      (std::filesystem::path(NONOGRAM_SOURCE_DIR) / "assets" / "RemoteAssets" / "NonogramEventsPack").string();
  FolderPackSource source(folder, "the built-in pack");
  auto text = source.Read(std::string(EventPackManifest::MANIFEST_KEY));
  ASSERT_TRUE(text.bytes) << text.error;
  EventPackManifestResult parsed = ParseEventPackManifest(*text.bytes);
  ASSERT_TRUE(parsed) << parsed.error;
  const auto& events = parsed.manifest->events;
  ASSERT_EQ(events.size(), 3u);

  int active = 0, over = 0, coming = 0;
  for (const auto& e : events) {
    NonogramEvent evt;
    evt.startDate = e.startDate;
    evt.endDate = e.endDate;
    if (NonogramEventsPack::IsActive(evt, 2026y / December / 24d)) ++active;
    else if (e.endDate < Date(24, 12, 2026)) ++over;
    else ++coming;
    ASSERT_EQ(e.eventStages.size(), 3u) << e.eventName;
    const size_t sizes[] = {4, 9, 16};
    for (size_t s = 0; s < 3; ++s) {
      ASSERT_EQ(e.eventStages[s].levels.size(), sizes[s]) << e.eventName;
      for (const auto& level : e.eventStages[s].levels) {
        auto bytes = source.Read(level.level);
        ASSERT_TRUE(bytes.bytes) << level.level;
        auto picture = engine::Resources::DecodePng(bytes.bytes->data(), bytes.bytes->size(), level.level);
        ASSERT_TRUE(picture) << level.level;
        const content::SectionCheck check = content::CheckWhole(*picture);
        EXPECT_TRUE(check.unique) << level.level;
        EXPECT_TRUE(check.fillInBounds()) << level.level << " " << check.fill;
      }
    }
  }
  EXPECT_EQ(active, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(coming, 1);
  for (const std::string& key : parsed.manifest->Keys()) {
    auto file = source.Read(key);
    ASSERT_TRUE(file.bytes) << key << ": " << file.error;
    EXPECT_EQ(file.bytes->compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << key;
  }
}

}  // namespace
