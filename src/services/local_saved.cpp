/*
 * Stores the first and last start dates and the usage counts in the key-value store. Dates are
 * written in one fixed form but read in several: Split cuts the text into numbers and separators,
 * ReadStoredDate works out the field order from them, and Make refuses impossible values. ReadDate
 * falls back to today without storing it, while HasReadableFirstOpen rewrites a readable date in
 * the fixed form.
 */
#include "services/local_saved.h"

#include <cstdio>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "services/service_keys.h"

namespace {

using namespace std::chrono;

LocalDateTime Midnight(const LocalDateTime& t) {
  LocalDateTime out;
  out.date = t.date;
  return out;
}

// The text split into runs of digits and the separators between them; letters
// (AM, PM, T, Z) kept as their own pieces.
struct Pieces {
  // "2024-03-05T14:30:00" gives the numbers 2024, 3, 5, 14, 30, 0 and the separators "-- ::", with
  // an empty suffix.
  std::vector<int> numbers;
  // Digit counts, kept because the value alone loses leading zeros; ReadStoredDate finds the year
  // by its width of 4.
  std::vector<int> widths;
  std::string separators;  // one character between numbers, ' ' for any blank
  std::string suffix;      // letters after the last number, upper case
  bool bad = false;
};

Pieces Split(std::string_view text) {
  Pieces p;
  size_t i = 0;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < text.size()) {
    char c = text[i];
    if (isDigit(c)) {
      int value = 0, width = 0;
      while (i < text.size() && isDigit(text[i])) {
        // No field is longer than four digits. Stopping here also keeps value from overflowing on
        // a long run.
        if (width >= 4) {
          p.bad = true;
          return p;
        }
        value = value * 10 + (text[i] - '0');
        ++width;
        ++i;
      }
      p.numbers.push_back(value);
      p.widths.push_back(width);
      continue;
    }
    if (c == ' ' || c == '\t') {
      // A run of blanks adds one separator at most, because a number can have only one after it.
      if (!p.suffix.empty()) p.suffix += ' ';
      else if (p.separators.size() < p.numbers.size()) p.separators += ' ';
      ++i;
      continue;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      char upper = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
      // A "T" between the date and the time is a separator.
      if (upper == 'T' && p.numbers.size() == 3 && p.separators.size() == 2) {
        p.separators += ' ';
      } else {
        p.suffix += upper;
      }
      ++i;
      continue;
    }
    // Refuses a separator at the start, after letters or directly after another one: "5//3" fails
    // at the second slash, and "5 / 3" at the slash, since the blank already took the place.
    if (!p.suffix.empty() || p.separators.size() >= p.numbers.size() || p.numbers.empty()) {
      p.bad = true;
      return p;
    }
    p.separators += c;
    ++i;
  }
  // A blank after the last number (before AM or PM) separates nothing.
  if (!p.separators.empty() && p.separators.size() == p.numbers.size() && p.separators.back() == ' ')
    p.separators.pop_back();
  // Trailing blanks of the suffix do not matter.
  while (!p.suffix.empty() && p.suffix.back() == ' ') p.suffix.pop_back();
  while (!p.suffix.empty() && p.suffix.front() == ' ') p.suffix.erase(p.suffix.begin());
  return p;
}

std::optional<LocalDateTime> Make(int y, int m, int d, int hour, int minute, int second) {
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // Catches days the range test lets through, such as 30 February or 29 February outside a leap
  // year.
  if (!date.ok()) return std::nullopt;
  LocalDateTime out;
  out.date = date;
  out.hour = hour;
  // The second is checked but not kept; FormatStoredDate writes it as 00.
  out.minute = minute;
  return out;
}

}  // namespace

std::string LocalSaved::FormatStoredDate(const LocalDateTime& date) {
  // A four-digit year makes 19 characters plus the terminator, well within the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:00", static_cast<int>(date.date.year()),
                static_cast<unsigned>(date.date.month()), static_cast<unsigned>(date.date.day()), date.hour,
                date.minute);
  return text;
}

std::optional<LocalDateTime> LocalSaved::ReadStoredDate(std::string_view text) {
  Pieces p = Split(text);
  const size_t n = p.numbers.size();
  if (p.bad || n < 3 || n > 6) return std::nullopt;
  const auto& v = p.numbers;
  const std::string& sep = p.separators;
  // The time part: after a blank, hh:mm[:ss].
  int hour = 0, minute = 0, second = 0;
  if (n > 3) {
    // Four numbers would be an hour without minutes, so a time needs at least five in total, with
    // a blank or "T" after the date.
    if (n < 5 || sep.size() != n - 1 || sep[2] != ' ') return std::nullopt;
    for (size_t k = 3; k < sep.size(); ++k)
      if (sep[k] != ':') return std::nullopt;
    hour = v[3];
    minute = v[4];
    second = n == 6 ? v[5] : 0;
  } else if (sep.size() != 2) {
    return std::nullopt;
  }
  const char a = sep[0], b = sep[1];
  if (a != b) return std::nullopt;
  const bool yearFirst = p.widths[0] == 4;
  // "Z" is accepted after a year-first date and shifts nothing: the hour is taken as written.
  const std::string& suffix = p.suffix;
  const bool am = suffix == "AM", pm = suffix == "PM";
  if (am || pm) {
    // A 12-hour clock: 12 AM is midnight, 12 PM noon.
    if (n == 3 || hour < 1 || hour > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes 15.
    hour = (hour % 12) + (pm ? 12 : 0);
  } else if (!suffix.empty() && !(suffix == "Z" && yearFirst)) {
    return std::nullopt;
  }
  if (yearFirst) {
    if (a != '-' && a != '/' && a != '.') return std::nullopt;
    return Make(v[0], v[1], v[2], hour, minute, second);
  }
  // With the year last it must have four digits, so "03/04/24" is refused rather than guessed at.
  if (p.widths[2] != 4) return std::nullopt;
  // Month first only where the 12-hour clock says en-US; day first otherwise.
  if (a == '/' && (am || pm)) return Make(v[2], v[0], v[1], hour, minute, second);
  // "03/04/2024 14:30" is 3 April here, while "03/04/2024 2:30 PM" was taken above as 4 March.
  if (a == '/' || a == '.' || a == '-') return Make(v[2], v[1], v[0], hour, minute, second);
  return std::nullopt;
}

LocalDateTime LocalSaved::ReadDate(std::string_view key) {
  auto& store = engine::KeyValueStore::Current();
  const LocalDateTime today = Midnight(GameClock::Now());
  if (!store.HasKey(key)) return today;
  const std::string text = store.GetString(key);
  // A missing key gives today silently; only text that is present but unreadable is logged.
  if (auto date = ReadStoredDate(text)) return *date;
  engine::Log::Warning("Stored date \"" + std::string(key) + "\" cannot be read (\"" + text +
                       "\"); today is used");
  return today;
}

bool LocalSaved::HasReadableFirstOpen() {
  auto& store = engine::KeyValueStore::Current();
  if (!store.HasKey(LocalSavedKeys::FIRST_OPEN)) return false;
  const std::string text = store.GetString(LocalSavedKeys::FIRST_OPEN);
  auto date = ReadStoredDate(text);
  if (!date) {
    engine::Log::Warning("Stored first start \"" + text + "\" cannot be read; today becomes the first start");
    return false;
  }
  // "3/4/2024 2:30:00 PM" is stored again as "2024-03-04T14:30:00". Text already in that form
  // compares equal, so later calls write nothing.
  if (FormatStoredDate(*date) != text) SetFirstOpen(*date);
  return true;
}

LocalDateTime LocalSaved::FirstOpen() { return ReadDate(LocalSavedKeys::FIRST_OPEN); }
LocalDateTime LocalSaved::LastOpen() { return ReadDate(LocalSavedKeys::LAST_OPEN); }

void LocalSaved::SetFirstOpen(const LocalDateTime& date) {
  engine::KeyValueStore::Current().SetString(LocalSavedKeys::FIRST_OPEN, FormatStoredDate(date));
}
void LocalSaved::SetLastOpen(const LocalDateTime& date) {
  engine::KeyValueStore::Current().SetString(LocalSavedKeys::LAST_OPEN, FormatStoredDate(date));
}

// A count that was never stored reads as 0, here and in NumberOfAppOpen.
int LocalSaved::NumberOfPlays() { return engine::KeyValueStore::Current().GetInt(LocalSavedKeys::NUMBER_OF_PLAYS, 0); }
void LocalSaved::SetNumberOfPlays(int plays) {
  engine::KeyValueStore::Current().SetInt(LocalSavedKeys::NUMBER_OF_PLAYS, plays);
}
int LocalSaved::NumberOfAppOpen() { return engine::KeyValueStore::Current().GetInt(LocalSavedKeys::NUMBER_OF_OPENS, 0); }
