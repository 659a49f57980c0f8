#pragma once
// The one clock the game reads the date and time from. The device's local
// time unless a test or the command line (--date) puts the game on a day of
// its choice; nothing else in the game asks the system for the time.
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

struct LocalDateTime {
  std::chrono::year_month_day date{std::chrono::year{2020}, std::chrono::January, std::chrono::day{1}};
  int hour = 0;
  int minute = 0;
};

class GameClock {
 public:
  using Source = std::function<LocalDateTime()>;

  static LocalDateTime Now();
  static std::chrono::year_month_day Today() { return Now().date; }

  // Null: back to the device clock.
  static void SetSource(Source source);
  // Every later reading is that day, at the device's time of day.
  static void SetFixedDate(std::chrono::year_month_day date);
  static void Reset() { SetSource(nullptr); }

  // "2026-12-24": four-digit year from 1, two-digit month and day that exist
  // in that month. Nothing for anything else.
  static std::optional<std::chrono::year_month_day> ParseDate(std::string_view text);

  static LocalDateTime DeviceNow();
};
