/*
 * Filters the pack's events by day or by id, skipping null entries. Both filters walk the events
 * in their stored order, and the day test compares whole minutes since 1970.
 */
#include "events/nonogram_events_pack.h"

#include <algorithm>

#include "helpers/game_clock.h"

namespace {
// Minutes since 1970 of a local date-time; the calendar of <chrono> is proleptic Gregorian.
long long Minutes(std::chrono::year_month_day date, int hour, int minute) {
  // 1970-01-02 01:30 is day 1, so (1 * 24 + 1) * 60 + 30 = 1530.
  const long long days = std::chrono::sys_days(date).time_since_epoch().count();
  return (days * 24 + hour) * 60 + minute;
}
long long Minutes(const Date& date) {
  const LocalDateTime dt = date.ToDateTime();
  return Minutes(dt.date, dt.hour, dt.minute);
}
}  // namespace

std::vector<NonogramEventPtr> NonogramEventsPack::GetActiveEvents() const { return GetActiveEvents(GameClock::Today()); }

// Only today's midnight is tested, so the answer cannot change during a day. An event from 10 May
// 08:00 to 12 May 00:00 is active on the 11th and 12th, but not on the 10th.
bool NonogramEventsPack::IsActive(const NonogramEvent& evt, std::chrono::year_month_day today) {
  const long long midnight = Minutes(today, 0, 0);
  return Minutes(evt.startDate) <= midnight && midnight <= Minutes(evt.endDate);
}

std::vector<NonogramEventPtr> NonogramEventsPack::GetActiveEvents(std::chrono::year_month_day today) const {
  std::vector<NonogramEventPtr> out;
  for (const auto& evt : events)
    if (evt && IsActive(*evt, today)) out.push_back(evt);
  return out;
}

std::vector<NonogramEventPtr> NonogramEventsPack::GetEventsById(const std::vector<int32_t>& ids) const {
  std::vector<NonogramEventPtr> out;
  // Looping over the events, not the ids, is what keeps pack order and makes repeated or unknown
  // ids harmless.
  for (const auto& evt : events)
    if (evt && std::find(ids.begin(), ids.end(), evt->eventId) != ids.end()) out.push_back(evt);
  return out;
}
