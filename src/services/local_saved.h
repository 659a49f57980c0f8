#pragma once
// The few device-local records of the services, straight in the key-value
// store: the dates of the first and of the latest start, and the counters.
//
// Dates are stored in one fixed form, ISO 8601 local time
// ("2026-03-01T00:00:00"), whatever the device's language. Earlier versions
// wrote the date in the device's culture and read it back with that culture's
// parser, so a player who changed the system language got unreadable dates
// and wrong retention days; those old texts are still read (ReadStoredDate).
#include <optional>
#include <string>
#include <string_view>

#include "helpers/game_clock.h"

class LocalSaved {
 public:
  // Read when absent or unreadable: today at 00:00 (nothing is stored by a read).
  static LocalDateTime FirstOpen();
  static void SetFirstOpen(const LocalDateTime& date);
  static LocalDateTime LastOpen();
  static void SetLastOpen(const LocalDateTime& date);
  // A stored first start that reads. One in an earlier form is rewritten in
  // the fixed form; an unreadable one is logged with its text (the caller
  // then stores today).
  static bool HasReadableFirstOpen();
  static int NumberOfPlays();
  static void SetNumberOfPlays(int plays);
  static int NumberOfAppOpen();

  // "2026-03-01T00:00:00".
  static std::string FormatStoredDate(const LocalDateTime& date);
  // That form (also with a space for "T", without seconds or the time, with a
  // trailing "Z"), and the culture forms earlier versions wrote:
  //   "3/1/2026 12:00:00 AM"   month first, 12-hour clock (en-US)
  //   "01/03/2026 00:00:00"    day first, 24-hour clock (en-GB, fr-FR, es-ES ...)
  //   "01.03.2026 00:00:00"    day first with dots (de-DE, ru-RU ...)
  //   "2026/03/01 0:00:00"     year first with slashes (ja-JP, zh-CN)
  // Nothing for anything else (a day that does not exist included).
  static std::optional<LocalDateTime> ReadStoredDate(std::string_view text);

 private:
  static LocalDateTime ReadDate(std::string_view key);
};
