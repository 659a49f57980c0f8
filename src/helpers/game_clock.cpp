/*
 * Serves the date and time from a replaceable source, and from the system's local time while none
 * is set. The source lives in one function-local static that Now reads and SetSource replaces, so
 * a change takes effect at the next reading.
 */
#include "helpers/game_clock.h"

#include <ctime>
#include <utility>

namespace {
GameClock::Source& CurrentSource() {
  static GameClock::Source source;
  return source;
}
}  // namespace

LocalDateTime GameClock::DeviceNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  LocalDateTime out;
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
  out.date = std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
             std::chrono::day{static_cast<unsigned>(local.tm_mday)};
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  return out;
}

LocalDateTime GameClock::Now() {
  if (const Source& source = CurrentSource()) return source();
  return DeviceNow();
}

void GameClock::SetSource(Source source) { CurrentSource() = std::move(source); }

void GameClock::SetFixedDate(std::chrono::year_month_day date) {
  SetSource([date] {
    // Asks the device directly, because Now would call this same source again without end.
    LocalDateTime now = DeviceNow();
    now.date = date;
    return now;
  });
}

std::optional<std::chrono::year_month_day> GameClock::ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t count, int& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || year < 1) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // The digit checks let 2026-02-30 through; ok() rejects it because February has no such day.
  if (!date.ok()) return std::nullopt;
  return date;
}
