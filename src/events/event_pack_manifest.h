#pragma once
// The manifest of an events pack: the JSON text that lists the events, their
// dates, stages and levels, and names every picture by key (a relative file
// name inside the pack folder). Packs may come from a file host, so the text
// is untrusted: parsing checks every count, size, date, id and key before
// anything is used, and refuses the whole manifest on the first fault.
// The format is written down in src/events/PACK_FORMAT.md.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daily/date.h"

struct EventPackLimits {
  static constexpr size_t MAX_MANIFEST_BYTES = 256 * 1024;
  static constexpr size_t MAX_EVENTS = 32;
  static constexpr size_t MAX_STAGES = 8;
  static constexpr size_t MAX_LEVELS_PER_STAGE = 36;
  static constexpr size_t MAX_FILES = 2048;
  static constexpr size_t MAX_KEY_LENGTH = 128;
  static constexpr size_t MAX_NAME_LENGTH = 64;
  static constexpr size_t MAX_FILE_BYTES = 2 * 1024 * 1024;
  static constexpr size_t MAX_PACK_BYTES = 64 * 1024 * 1024;
  // Sides in pixels: a puzzle picture is the board, one pixel a cell.
  static constexpr int MIN_LEVEL_SIDE = 5;
  static constexpr int MAX_LEVEL_SIDE = 30;
  static constexpr int MAX_PICTURE_SIDE = 1024;
};

struct EventPackManifest {
  static constexpr int FORMAT = 1;
  // The manifest's own key inside the pack folder.
  static constexpr std::string_view MANIFEST_KEY = "NonogramEventsPack.json";

  struct Level {
    std::string level;    // key of the puzzle picture
    std::string highRes;  // key of the full-resolution picture
  };
  struct Stage {
    std::string coverImage;
    std::vector<Level> levels;
  };
  struct Event {
    int32_t eventId = 0;
    std::string eventName;
    Date startDate;
    Date endDate;
    int32_t price = 1500;
    int32_t hintsRewards = 3;
    int32_t coinsRewards = 1500;
    std::string eventIcon;
    std::vector<Stage> eventStages;
  };

  std::vector<Event> events;

  // Every picture key, each once, in manifest order.
  std::vector<std::string> Keys() const;
};

struct EventPackManifestResult {
  std::optional<EventPackManifest> manifest;
  std::string error;  // why it was refused; empty on success
  explicit operator bool() const { return manifest.has_value(); }
};

// Pure: no storage, no files, no log. For the loader and the fuzzer.
EventPackManifestResult ParseEventPackManifest(std::string_view json);

// A key that names a file inside a folder and cannot leave it: 1 to 128
// characters, '/'-separated parts of letters, digits, '.', '_' and '-', no
// empty part, no "." or ".." part, no leading dot in a part.
bool IsPlainRelativeKey(std::string_view key);
