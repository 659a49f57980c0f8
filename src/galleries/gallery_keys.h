#pragma once
// Stored keys of the galleries, for GalleriesManager to use.
#include <string_view>

struct GalleriesManagerKeys {
  // List of int, one per owned room in room order: the room's background index.
  static constexpr std::string_view EARNED_GALLERIES = "earned-galleries";
  // Nested list, one element per owned room: the LevelInfo of each hung painting.
  static constexpr std::string_view SAVED_GALLERIES_PAINTINGS = "saved-galleries-paintings";
  // List of LevelInfo: completed paintings that found every frame taken, oldest
  // first, hung as soon as a room with a free frame exists.
  static constexpr std::string_view LEVELS_TO_BE_ADDED = "gallery-waiting-paintings";
};
