#pragma once
// Stored keys of the puzzle core, for its classes to use.
#include <string_view>

struct LevelStateStoreKeys {
  // Text, record: the levels in play, at most one per mode and difficulty,
  // each as its LevelState; {"version":1,"list":[...]}.
  static constexpr std::string_view PREFS_LEVELS_IN_PLAY = "levels-in-play";
};
