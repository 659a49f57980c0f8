#pragma once
// The local analytics log: every event as one JSON object on its own line,
//   {"time":"2026-01-31T18:04:05Z","event":"session_time","parameters":{"Time":"42"}}
// appended to "analytics.jsonl" in the player's data folder. Names and values
// are kept as given (text that is not valid UTF-8 has its bad bytes replaced).
// The file is bounded: past about 1 MB it becomes "analytics.jsonl.1", and so on.
#include <string>
#include <string_view>

#include "engine/file_rotation.h"
#include "services/analytics_parameters.h"

class AnalyticsLog {
 public:
  static constexpr std::string_view FILE_NAME = "analytics.jsonl";

  // Appends one line; a file that cannot be written is logged once and skipped.
  static void Write(std::string_view eventKey, const AnalyticsParameters& parameters);
  // The line Write appends, without its newline.
  static std::string Line(std::string_view eventKey, const AnalyticsParameters& parameters);
  // Now in UTC, as each line's "time": 2026-01-31T18:04:05Z.
  static std::string UtcNow();
  // The log file in the current data folder.
  static std::string Path();
  // The size past which the file is rotated, and how many old copies stay.
  static void SetFileLimit(engine::FileLimit limit);
  static engine::FileLimit CurrentFileLimit();
};
