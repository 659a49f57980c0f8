#pragma once
// Stored keys of the seasonal events, for their classes to use. "{n}" parts are
// filled with Prefs::FormatKey.
#include <string_view>

struct NonogramEventsLoaderKeys {
  // Text: record with one member "eventsId", the ids of the events last loaded.
  static constexpr std::string_view PREFS_LOADED_NONOGRAM_EVENTS = "loaded-nonogram-events";
};

struct NonogramEventsStateKeys {
  // Integer: 1 once the event {0} was entered.
  static constexpr std::string_view PREFS_STARTED_EVENT = "started-{0}";
  // Integer: global index of the last completed level of event {0}; -1 when absent.
  static constexpr std::string_view PREFS_EVENT_CURRENT_LEVEL_STAGE = "curlevel-{0}";
};

struct NonogramEventPostcardKeys {
  // Integer: 1 once the win animation of event {0}, stage {1}, level {2} was shown.
  static constexpr std::string_view PLAYED_COMPLETED_LEVEL_ANIMATION = "postcard-win-anim-{0},{1},{2}";
};
