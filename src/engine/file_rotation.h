#pragma once
// Size-bounded files in the player's data folder: when a file would pass its
// limit, it becomes FILE.1 (FILE.1 becomes FILE.2, and so on), the oldest copy
// goes, and writing starts again on an empty FILE. Years of play then hold at
// most (keep + 1) x limit bytes of it.
#include <cstdint>
#include <string>

namespace engine {

struct FileLimit {
  std::uintmax_t maxBytes = 1024 * 1024;
  int keep = 2;  // old copies kept beside the file (FILE.1 ... FILE.keep)
};

// The name of the n-th old copy of `path` (n >= 1): "nonogram.log.1".
std::string RotatedName(const std::string& path, int n);

// Shifts the old copies by one and moves `path` to FILE.1. An old copy that
// cannot be moved or removed (a folder of that name, a locked file) is passed
// over; the result is false, with the reason in `error`, only when `path`
// itself could not be moved aside, so it is still there, whole.
bool RotateFile(const std::string& path, int keep, std::string& error);

// Whether `incoming` more bytes would take a file of `currentSize` past the limit.
// An empty file always takes its first line, however long.
inline bool WouldPassLimit(std::uintmax_t currentSize, std::uintmax_t incoming, const FileLimit& limit) {
  return currentSize > 0 && currentSize + incoming > limit.maxBytes;
}

}  // namespace engine
