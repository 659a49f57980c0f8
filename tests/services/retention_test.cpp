// The dates of the first and the latest start, stored in one fixed form and
// read back from the forms earlier versions wrote, and the retention event
// they give.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "helpers/game_clock.h"
#include "services/analytics_log.h"
#include "services/analytics_manager.h"
#include "services/local_saved.h"
#include "services/services_fixture.h"

namespace {

using namespace std::chrono;

// Builds a moment to the minute without checking it, so the caller must pass a real date.
LocalDateTime At(int y, unsigned m, unsigned d, int hour = 0, int minute = 0) {
  LocalDateTime t;
  t.date = year{y} / month{m} / day{d};
  t.hour = hour;
  t.minute = minute;
  return t;
}

// Gives an empty result a text of its own, so a failed read shows up in the comparison instead of
// an empty optional being dereferenced.
std::string Text(const std::optional<LocalDateTime>& t) { return t ? LocalSaved::FormatStoredDate(*t) : "nothing"; }

TEST(LocalSavedDates, StoredTextsOfEveryFormReadBackAsTheSameMoment) {
  // The rows with slashes show the two orders: 3/1/2026 with AM and 01/03/2026 without a mark are
  // both 1 March. On the 12-hour clock 12 AM is hour 0 and 12 PM is hour 12. Seconds are dropped,
  // so 11:59:59 PM becomes 23:59:00, and a closing Z does not shift the hour.
  const std::pair<const char*, const char*> cases[] = {
      {"2026-03-01T00:00:00", "2026-03-01T00:00:00"},  // the fixed form
      {"2026-03-01T10:05:00Z", "2026-03-01T10:05:00"},
      {"2026-03-01 10:05", "2026-03-01T10:05:00"},
      {"2026-03-01", "2026-03-01T00:00:00"},
      {"3/1/2026 12:00:00 AM", "2026-03-01T00:00:00"},  // en-US: month first, 12-hour clock
      {"3/1/2026 12:30:00 PM", "2026-03-01T12:30:00"},
      {"12/31/2025 11:59:59 PM", "2025-12-31T23:59:00"},
      {"01/03/2026 00:00:00", "2026-03-01T00:00:00"},  // en-GB, fr-FR: day first
      {"01.03.2026 00:00:00", "2026-03-01T00:00:00"},  // de-DE
      {"1.3.2026 7:04:00", "2026-03-01T07:04:00"},
      {"2026/03/01 0:00:00", "2026-03-01T00:00:00"},  // ja-JP
  };
  for (auto [stored, read] : cases) EXPECT_EQ(Text(LocalSaved::ReadStoredDate(stored)), read) << stored;
}

TEST(LocalSavedDates, TextsThatAreNoDateReadAsNothing) {
  // Several of these have a known form and fail on one part: 30 February, a month 13 in either
  // order, 13 o'clock with PM, hour 25, a letter left over at the end, a year of five digits, and
  // XM as the half of the day.
  for (const char* text : {"", "yesterday", "2026-02-30T00:00:00", "13/13/2026 00:00:00", "3/1/2026 13:00:00 PM",
                           "2026-03-01T25:00:00", "1/2", "2026-03-01X", "99999-01-01", "01/03/2026 00:00:00 XM"})
    EXPECT_FALSE(LocalSaved::ReadStoredDate(text)) << text;
}

class RetentionTest : public ServicesFixture {
 protected:
  void TearDown() override {
    // The clock's source is shared by the whole process, so a fixed time would otherwise reach
    // later tests.
    GameClock::Reset();
    ServicesFixture::TearDown();
  }
  static void Now(const LocalDateTime& t) {
    // The moment is copied into the source, so callers may pass a temporary.
    GameClock::SetSource([t] { return t; });
  }
  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Current(); }
  // Events of the local analytics log, and those queued for the attribution service.
  std::vector<std::string> Logged() const {
    std::vector<std::string> out;
    std::ifstream in(AnalyticsLog::Path());
    // The log holds one JSON object per line. A log that was never written gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).at("event"));
    return out;
  }
};

TEST_F(RetentionTest, FirstStartStoresTodayTwiceAndSendsNothing) {
  Now(At(2026, 3, 1, 9, 30));
  // With nothing stored, the first start reads as today at midnight: the 9:30 is cut off.
  EXPECT_EQ(LocalSaved::FormatStoredDate(LocalSaved::FirstOpen()), "2026-03-01T00:00:00");
  EXPECT_FALSE(Store().HasKey("first_open_date")) << "a read stores nothing";
  AnalyticsManager::SendRetentionEvent();
  EXPECT_EQ(Store().GetString("first_open_date"), "2026-03-01T00:00:00");
  EXPECT_EQ(Store().GetString("last_open_date"), "2026-03-01T00:00:00");
  EXPECT_TRUE(Logged().empty());
}

TEST_F(RetentionTest, BucketsOfTheDaysSinceTheFirstStart) {
  Store().SetString("first_open_date", "2026-03-01T00:00:00");
  // The time since the first start counts in fractions of a day, and a bucket begins only past its
  // bound. 3 March 00:00 is exactly 2 days and gives 0, one minute later gives 1. 16 March 00:00
  // is exactly 15 days and still gives 9, an hour later gives 10. After 306 days the bucket is
  // still 90.
  const std::pair<LocalDateTime, int> cases[] = {
      {At(2026, 3, 3), 0},       {At(2026, 3, 3, 0, 1), 1}, {At(2026, 3, 4, 10), 2}, {At(2026, 3, 12), 9},
      {At(2026, 3, 16), 9},      {At(2026, 3, 16, 1), 10},  {At(2026, 3, 21, 12), 15}, {At(2026, 6, 9, 1), 90},
      {At(2027, 1, 1), 90},
  };
  for (auto [when, bucket] : cases)
    EXPECT_EQ(AnalyticsManager::CalculateRetentionDay(when), bucket) << LocalSaved::FormatStoredDate(when);
}

TEST_F(RetentionTest, ALaterStartSendsItsBucketToTheAttributionServiceOnly) {
  // Stored by an earlier version in the en-US culture; read on a German device.
  Store().SetString("first_open_date", "3/1/2026 12:00:00 AM");
  Store().SetString("last_open_date", "3/1/2026 12:00:00 AM");
  Now(At(2026, 3, 4, 10));
  bool send = false;
  std::string name;
  // From 1 March 00:00 to 4 March 10:00 is about 3.4 days, which is bucket 2 and so the name D2.
  AnalyticsManager::CalcualteRetention(send, name);
  EXPECT_TRUE(send);
  EXPECT_EQ(name, "D2");
  AnalyticsManager::SendRetentionEvent();
  EXPECT_EQ(Logged(), std::vector<std::string>{"D2"});
  // Both dates in the fixed form from now on.
  EXPECT_EQ(Store().GetString("first_open_date"), "2026-03-01T00:00:00");
  // The latest start is stored as midnight too, not as 10:00, which decides what a second start on
  // the same day does.
  EXPECT_EQ(Store().GetString("last_open_date"), "2026-03-04T00:00:00");
}

TEST_F(RetentionTest, TwoStartsOnOneDaySendAgainOnlyWhereTheStoredDayIsABucketLower) {
  struct Case {
    // The second start compares its bucket with that of the stored midnight. On 3 March midnight
    // is 2.0 days, bucket 0, and 20:00 is 2.8 days, bucket 1, so it sends again. On 12 March 11.0
    // and 11.8 days both give 9, so it does not.
    unsigned dayOfMarch;
    bool sendsAgain;
  } cases[] = {{2, false}, {3, true}, {4, true}, {11, true}, {12, false}, {16, true}, {17, false}};
  for (const Case& c : cases) {
    Store().DeleteAll();
    // The log is a file of its own, which clearing the store leaves alone.
    std::remove(AnalyticsLog::Path().c_str());
    Store().SetString("first_open_date", "2026-03-01T00:00:00");
    Now(At(2026, 3, c.dayOfMarch, 8));
    AnalyticsManager::SendRetentionEvent();
    // Counted after the first start, so that only what the second one adds is checked, whether or
    // not the first sent anything.
    const size_t first = Logged().size();
    Now(At(2026, 3, c.dayOfMarch, 20));
    AnalyticsManager::SendRetentionEvent();
    EXPECT_EQ(Logged().size() - first, c.sendsAgain ? 1u : 0u) << "1 March + " << c.dayOfMarch - 1;
  }
}

TEST_F(RetentionTest, AnUnreadableFirstStartIsLoggedAndBecomesToday) {
  // This text has none of the readable forms. It is named in the warning and then overwritten, so
  // the days count anew from 9 March.
  Store().SetString("first_open_date", "dimanche 1 mars");
  Now(At(2026, 3, 9));
  engine::Log::Capture log;
  AnalyticsManager::SendRetentionEvent();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dimanche 1 mars"));
  EXPECT_EQ(Store().GetString("first_open_date"), "2026-03-09T00:00:00");
}

}  // namespace
