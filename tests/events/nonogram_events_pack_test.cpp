// Which events are active on a day (both bounds, at midnight) and the
// events of a list of ids.
#include <gtest/gtest.h>

#include "event_test_support.h"
#include "events/nonogram_events_pack.h"

namespace {

using std::chrono::year_month_day;
using namespace std::chrono;

// Checks date ranges and id lookups on small packs built in code, with no clock or store involved:
// the day is passed in as an argument. At builds a bound with an optional time of day, which
// matters because the rule compares exact times and not just days. The activity rule is run from a
// table, and the list functions are then checked for order, repeats and unknown ids.
Date At(int day, int month, int year, int hour = 0, int minute = 0) {
  Date d(day, month, year);
  d.SetHour(hour);
  d.SetMinute(minute);
  return d;
}

// `today` is a plain calendar day without a time, and the rule reads it as 00:00. `what` names the
// case when a check fails.
struct ActiveCase {
  const char* what;
  Date start, end;
  year_month_day today;
  bool active;
};

// An event is active when start <= today at 00:00 <= end. A start at 10:00 on 1 March is later
// than that day's midnight, so the first active day is 2 March. An end at 00:00 on 31 March equals
// that midnight, so the 31st still counts.
TEST(NonogramEventsPack, ActiveRuleComparesTodaysMidnightWithBothBounds) {
  const ActiveCase cases[] = {
      {"starts at 10:00: not on that day", At(1, 3, 2026, 10), At(31, 3, 2026), 2026y / March / 1d, false},
      {"starts at 10:00: active the next day", At(1, 3, 2026, 10), At(31, 3, 2026), 2026y / March / 2d, true},
      {"starts at midnight: active that day", At(1, 3, 2026), At(31, 3, 2026), 2026y / March / 1d, true},
      {"ends at 00:00: active that whole day", At(1, 3, 2026), At(31, 3, 2026), 2026y / March / 31d, true},
      {"ends at 00:00: gone the next day", At(1, 3, 2026), At(31, 3, 2026), 2026y / April / 1d, false},
      {"before the start", At(1, 3, 2026), At(31, 3, 2026), 2026y / February / 28d, false},
      {"across a new year", At(20, 12, 2026), At(6, 1, 2027, 23, 59), 2027y / January / 6d, true},
      {"one-day event", At(24, 12, 2026), At(24, 12, 2026), 2026y / December / 24d, true},
  };
  for (const auto& c : cases) {
    auto evt = event_test::MakeDatedEvent(1, c.start, c.end);
    EXPECT_EQ(NonogramEventsPack::IsActive(*evt, c.today), c.active) << c.what;
  }
}

TEST(NonogramEventsPack, ActiveEventsKeepPackOrder) {
  NonogramEventsPack pack;
  pack.events = {event_test::MakeDatedEvent(7, At(1, 12, 2026), At(31, 12, 2026)),
                 event_test::MakeDatedEvent(3, At(1, 1, 2026), At(31, 1, 2026)),
                 event_test::MakeDatedEvent(5, At(20, 12, 2026), At(6, 1, 2027))};
  // Event 3 ended in January. The others come as 7, then 5, which shows that the result follows
  // the pack and is not sorted by id.
  auto active = pack.GetActiveEvents(2026y / December / 24d);
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0]->eventId, 7);
  EXPECT_EQ(active[1]->eventId, 5);
  EXPECT_TRUE(pack.GetActiveEvents(2025y / June / 1d).empty());
}

TEST(NonogramEventsPack, EventsByIdComeInPackOrderOnceEach) {
  NonogramEventsPack pack;
  pack.events = {event_test::MakeEvent(3), event_test::MakeEvent(5), event_test::MakeEvent(7)};
  // The pack is walked, not the id list: 3 comes before 7 although 7 was asked for first, the
  // repeated 3 gives one event, and the unknown 42 is skipped.
  auto found = pack.GetEventsById({7, 3, 3, 42});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->eventId, 3);
  EXPECT_EQ(found[1]->eventId, 7);
  EXPECT_TRUE(NonogramEventsPack().GetEventsById({1}).empty());
}

}  // namespace
