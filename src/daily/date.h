#pragma once
// A day and time of day that always holds a real calendar value: every setter
// clamps (the 31st of February becomes the 28th or 29th). Stored as a record
// and written as text by ToString ("7:5 9 3 2021" for 07:05 on 9 March 2021).
#include <chrono>
#include <string>
#include <string_view>

#include "helpers/game_clock.h"

class Prefs;

class Date {
 public:
  static constexpr std::string_view DATE_TEMPLATE = "{1}:{0} {2} {3} {4}";
  static constexpr int MAX_YEAR = 99999;

  Date() = default;
  explicit Date(const LocalDateTime& dateTime);
  Date(int day, int month, int year);

  void SetDate(int day, int month, int year);
  void SetMonth(int value);
  void SetYear(int value);
  // Clamped to the days of `month` in `year` (both clamped first).
  void SetDay(int value, int month, int year);
  // Against the date's own month and year.
  void SetDay(int value) { SetDay(value, month, year); }
  void SetMinute(int value);
  void SetHour(int value);

  int m() const { return minute; }
  int h() const { return hour; }
  int D() const { return day; }
  int M() const { return month; }
  int Y() const { return year; }

  std::string ToString() const;
  // Seconds are always 0. Years past the calendar's range are clamped to it.
  LocalDateTime ToDateTime() const;

  bool operator<(const Date& other) const { return Key() < other.Key(); }
  bool operator>(const Date& other) const { return other < *this; }
  bool operator==(const Date& other) const { return Key() == other.Key(); }

  // Days of `month` (1 to 12) in `year` by the Gregorian rule, for any year
  // (the rule carries on past the years the platform's calendar knows).
  static int DaysInMonth(int month, int year);

 private:
  friend class ::Prefs;
  long long Key() const;

  int minute = 0;
  int hour = 0;
  int day = 1;
  int month = 1;
  int year = 1;

  template <class Self, class Visit>
  static void StoredFields(Self& s, Visit&& visit) {
    visit("minute", s.minute);
    visit("hour", s.hour);
    visit("day", s.day);
    visit("month", s.month);
    visit("year", s.year);
  }
};
