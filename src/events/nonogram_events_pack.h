#pragma once
// Every event the game knows, in authored order, and the rule that says which
// of them are active today. Every list it gives keeps the authored order.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "events/nonogram_event.h"

class NonogramEventsPack {
 public:
  std::vector<NonogramEventPtr> events;

  const std::vector<NonogramEventPtr>& Events() const { return events; }

  // Active on the game clock's day.
  std::vector<NonogramEventPtr> GetActiveEvents() const;
  // Active on `today`: start <= today 00:00 <= end, both inclusive. A start
  // later than midnight therefore counts from the next day on, and an end at
  // 00:00 of a day keeps the event for that whole day.
  std::vector<NonogramEventPtr> GetActiveEvents(std::chrono::year_month_day today) const;
  static bool IsActive(const NonogramEvent& evt, std::chrono::year_month_day today);
  // The events whose id is in `ids`, in pack order, each once.
  std::vector<NonogramEventPtr> GetEventsById(const std::vector<int32_t>& ids) const;
};

using NonogramEventsPackPtr = std::shared_ptr<NonogramEventsPack>;
