#pragma once
// Stored keys of the galleries, for GalleriesManager to use.
#include <string_view>

struct GalleriesManagerKeys {
  // List of int, one per owned room in room order: the room's background index.
  static constexpr std::string_view EARNED_GALLERIES = "earned-galleries";
  // Nested list, one element per owned room: the LevelInfo of each hung painting.
  static constexpr std::string_view SAVED_GALLERIES_PAINTINGS = "saved-galleries-paintings";
};
