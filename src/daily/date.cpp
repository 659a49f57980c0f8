/*
 * Clamps each part of a date into the calendar, converts between Date and LocalDateTime, and packs
 * the parts into one number for the comparison operators. A setter never refuses a value: it takes
 * the nearest one allowed.
 */
#include "daily/date.h"

#include <algorithm>

Date::Date(const LocalDateTime& dateTime)
    : minute(dateTime.minute),
      hour(dateTime.hour),
      day(static_cast<int>(static_cast<unsigned>(dateTime.date.day()))),
      month(static_cast<int>(static_cast<unsigned>(dateTime.date.month()))),
      year(static_cast<int>(dateTime.date.year())) {}

Date::Date(int day, int month, int year) { SetDate(day, month, year); }

void Date::SetDate(int d, int m, int y) {
  SetMonth(m);
  SetYear(y);
  // The day goes last because its limit comes from the month and year just stored: 31, 2, 2021
  // ends as 28 February.
  SetDay(d, month, year);
}

void Date::SetMonth(int value) { month = std::clamp(value, 1, 12); }
void Date::SetYear(int value) { year = std::clamp(value, 1, MAX_YEAR); }

void Date::SetDay(int value, int m, int y) {
  const int clampedMonth = std::clamp(m, 1, 12);
  const int clampedYear = std::clamp(y, 1, MAX_YEAR);
  day = std::clamp(value, 1, DaysInMonth(clampedMonth, clampedYear));
}

void Date::SetMinute(int value) { minute = std::clamp(value, 0, 59); }
void Date::SetHour(int value) { hour = std::clamp(value, 0, 23); }

int Date::DaysInMonth(int m, int y) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int index = std::clamp(m, 1, 12) - 1;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return index == 1 && leap ? 29 : days[index];
}

std::string Date::ToString() const {
  // DATE_TEMPLATE: hour ":" minute, then day, month and year.
  return std::to_string(hour) + ":" + std::to_string(minute) + " " + std::to_string(day) + " " +
         std::to_string(month) + " " + std::to_string(year);
}

LocalDateTime Date::ToDateTime() const {
  LocalDateTime out;
  // std::chrono's years end at 32767.
  const int y = std::min(year, 32767);
  // Lowering the year can lose a leap day, so the day is limited again: 29 February 40000 becomes
  // 28 February 32767.
  out.date = std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(month)} /
             std::chrono::day{static_cast<unsigned>(std::min(day, DaysInMonth(month, y)))};
  out.hour = hour;
  out.minute = minute;
  return out;
}

long long Date::Key() const {
  // Each factor leaves room for the part added after it (31 days fit in 32), so a later moment
  // gives a larger key. Year 99999 needs about 55 billion, more than an int holds.
  return ((((static_cast<long long>(year) * 12 + month) * 32 + day) * 24 + hour) * 60) + minute;
}
