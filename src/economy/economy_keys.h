#pragma once
// Stored keys of the economy that belong to classes other than the settings
// record, for those classes to use (GameSettings keeps its own key).
#include <string_view>

struct VIPManagerKeys {
  // Text: the day the daily coin reward was last given, in the Date text form.
  static constexpr std::string_view TODAY_PREFS = "VIP_FIRST_TIME_OPEN";
};
