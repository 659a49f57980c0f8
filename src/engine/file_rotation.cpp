#include "engine/file_rotation.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string RotatedName(const std::string& path, int n) { return path + "." + std::to_string(n); }

bool RotateFile(const std::string& path, int keep, std::string& error) {
  error.clear();
  std::error_code ec;
  if (keep < 1) {
    // No copies kept: the file itself goes.
    if (fs::remove(path, ec) || !ec) return true;
    error = "cannot remove " + path + ": " + ec.message();
    return false;
  }
  std::string skipped;
  // Oldest first, so that no copy is overwritten before it has moved on. Only
  // plain files are touched: anything else of that name is left where it is.
  for (int n = keep; n >= 1; --n) {
    const std::string from = n == 1 ? path : RotatedName(path, n - 1);
    const std::string to = RotatedName(path, n);
    if (n > 1 && !fs::is_regular_file(fs::symlink_status(from, ec))) continue;
    const auto target = fs::symlink_status(to, ec);
    if (fs::exists(target) && !fs::is_regular_file(target)) {
      if (n > 1) {
        // The copy that would have moved on is overwritten by the next one.
        skipped += " " + to + " (not a plain file; " + fs::path(from).filename().string() + " dropped)";
        continue;
      }
      error = to + " is not a plain file";
      return false;
    }
    fs::rename(from, to, ec);
    if (!ec) continue;
    if (n == 1) {
      error = "cannot move " + path + " to " + to + ": " + ec.message();
      return false;
    }
    skipped += " " + to + " (" + ec.message() + "; " + fs::path(from).filename().string() + " dropped)";
  }
  if (!skipped.empty()) error = "old copies left as they were:" + skipped;
  return true;
}

}  // namespace engine
