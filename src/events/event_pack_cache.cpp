/*
 * Stores a pack under a name hashed from its contents and finds it again through the file that
 * holds that name. A commit builds the new folder beside the old one and switches the file last,
 * so lookups answer with the previous version until then. The commit starts with the same lookup:
 * a pack whose hash is already current is not written again.
 */
#include "events/event_pack_cache.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "events/event_pack_manifest.h"

namespace fs = std::filesystem;

namespace {

// Sixteen lowercase hex digits, the form VersionOf produces, leave no room for a separator or
// "..", so the name can be joined to the folder.
bool IsVersionName(const std::string& s) {
  if (s.size() != 16) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The map is sorted by key, so equal packs give equal names.
std::string VersionOf(const std::map<std::string, std::string>& files) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    // Marks where a string ends: without it key "ab" with bytes "c" would hash the same as key "a"
    // with bytes "bc".
    h = (h ^ 0xff) * 1099511628211ull;
  };
  for (const auto& [key, bytes] : files) {
    mix(key);
    mix(bytes);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Brings buffered write errors into the result; a file that did not open also ends up false.
  out.flush();
  return static_cast<bool>(out);
}

// `inner`, written lexically below `outer`, does not climb out of it.
bool Inside(const fs::path& outer, const fs::path& inner) {
  // Works on the text alone: "c/v/../x" against "c/v" becomes "../x" and is refused.
  const fs::path rel = inner.lexically_normal().lexically_relative(outer.lexically_normal());
  return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}

}  // namespace

std::optional<std::string> EventPackCache::CurrentFolder() const {
  std::error_code ec;
  const fs::path current = fs::path(folder_) / CURRENT_FILE;
  if (fs::is_symlink(fs::symlink_status(current, ec))) return std::nullopt;
  std::ifstream in(current, std::ios::binary);
  if (!in) return std::nullopt;
  std::string name;
  std::getline(in, name);
  if (!IsVersionName(name)) {
    engine::Log::Error("events cache: " + current.string() + " does not name a version; the cache is not used");
    return std::nullopt;
  }
  const fs::path dir = fs::path(folder_) / name;
  if (!fs::is_directory(fs::symlink_status(dir, ec))) return std::nullopt;
  return dir.string();
}

bool EventPackCache::Commit(const std::map<std::string, std::string>& files) {
  std::error_code ec;
  const fs::path root(folder_);
  const std::string version = VersionOf(files);
  if (auto current = CurrentFolder(); current && fs::path(*current).filename() == version) return true;
  fs::create_directories(root, ec);
  if (ec || fs::is_symlink(fs::symlink_status(root, ec))) {
    engine::Log::Error("events cache: cannot use the folder " + root.string());
    return false;
  }
  const fs::path temp = root / (version + ".partial");
  // An interrupted commit may have left files here that would otherwise end up in this pack.
  fs::remove_all(temp, ec);
  for (const auto& [key, bytes] : files) {
    if (!IsPlainRelativeKey(key) || !Inside(temp, temp / key)) {
      engine::Log::Error("events cache: refused to write \"" + key + "\", which is not a plain name inside the cache");
      fs::remove_all(temp, ec);
      return false;
    }
    const fs::path target = temp / key;
    fs::create_directories(target.parent_path(), ec);
    if (ec || !WriteFile(target, bytes)) {
      engine::Log::Error("events cache: cannot write " + target.string());
      fs::remove_all(temp, ec);
      return false;
    }
  }
  const fs::path dir = root / version;
  // A kill between the two renames leaves this folder behind, and renaming onto a folder with
  // files in it fails. It is not the version in use, because that case returned above.
  fs::remove_all(dir, ec);
  fs::rename(temp, dir, ec);
  if (ec) {
    engine::Log::Error("events cache: cannot put " + dir.string() + " in place: " + ec.message());
    fs::remove_all(temp, ec);
    return false;
  }
  const fs::path currentTemp = root / (std::string(CURRENT_FILE) + ".partial");
  if (!WriteFile(currentTemp, version + "\n")) {
    engine::Log::Error("events cache: cannot write " + currentTemp.string());
    return false;
  }
  fs::rename(currentTemp, root / CURRENT_FILE, ec);
  if (ec) {
    engine::Log::Error("events cache: cannot make " + version + " current: " + ec.message());
    return false;
  }
  // Older versions are of no more use.
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    // Leftover ".partial" entries go too. A failed removal does not fail the commit, since the new
    // version is already current.
    if (name != version && name != CURRENT_FILE) fs::remove_all(entry.path(), ec);
  }
  return true;
}
