#pragma once
// The persistent cache of one downloaded pack: a folder per version under
// the cache folder, and a small "current" file naming the version in use.
// A new version is written whole into a temporary folder, renamed, and only
// then made current (temporary file + rename), so a kill at any moment leaves
// either the old pack or the new one, never a mix or a half file. Older
// versions are removed afterwards. Nothing is written outside the folder.
#include <map>
#include <optional>
#include <string>

class EventPackCache {
 public:
  explicit EventPackCache(std::string folder) : folder_(std::move(folder)) {}

  // The folder of the current version; nothing when there is none.
  std::optional<std::string> CurrentFolder() const;
  // Stores a pack that has been checked whole (keys must be plain relative
  // names, already checked by the manifest). False, logged, when it could not
  // be written; the previous version then stays current.
  bool Commit(const std::map<std::string, std::string>& files);

  const std::string& folder() const { return folder_; }
  static constexpr const char* CURRENT_FILE = "current";

 private:
  std::string folder_;
};
