// The house's layering, read from the sources: the engine stands alone and is
// the only code with the platform libraries; the game folders include each
// other only along the arrows written down in folder_arrows.txt beside this
// test, each with its reason; nothing below the scenes includes them or main().
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/read_file.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOURCES = fs::path(NONOGRAM_SOURCE_DIR) / "src";
const fs::path ARROWS = fs::path(NONOGRAM_SOURCE_DIR) / "tests" / "structure" / "folder_arrows.txt";

// The game's subsystems. helpers is the shared toolbox: any of them may use it,
// and it uses none of them.
const std::set<std::string> GAME = {"core",   "progress", "economy",      "galleries", "daily",
                                    "events", "services", "localization", "ui",        "helpers"};

struct Include {
  std::string file;  // relative to src/
  std::string target;
  int line;
};

std::string Folder(const std::string& path) { return path.substr(0, path.find('/')); }

// Every #include of every source under src/, quoted and angled, with its line.
std::vector<Include> Includes(bool angled) {
  static const std::regex QUOTED(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex ANGLED(R"(^\s*#\s*include\s*<([^>]+)>)");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCES)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::istringstream in(test_support::ReadFile(entry.path()));
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      // The regex only where it can match: on every line it made this test
      // seconds long under the sanitizers.
      if (text.find("include") == std::string::npos) continue;
      std::smatch m;
      if (std::regex_search(text, m, angled ? ANGLED : QUOTED))
        out.push_back({fs::relative(entry.path(), SOURCES).generic_string(), m[1].str(), line});
    }
  }
  return out;
}

// "from -> to: reason" lines; '#' starts a comment line.
std::map<std::pair<std::string, std::string>, std::string> WrittenArrows() {
  std::map<std::pair<std::string, std::string>, std::string> out;
  std::istringstream in(test_support::ReadFile(ARROWS));
  std::string text;
  static const std::regex ARROW(R"(^\s*(\w+)\s*->\s*(\w+)\s*:\s*(\S.*)$)");
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::smatch m;
    if (std::regex_match(text, m, ARROW)) {
      out[{m[1].str(), m[2].str()}] = m[3].str();
    } else {
      ADD_FAILURE() << "folder_arrows.txt: not an arrow with a reason: " << text;
    }
  }
  return out;
}

std::string Where(const Include& i) { return i.file + ":" + std::to_string(i.line) + " includes " + i.target; }

}  // namespace

TEST(FolderLayering, GameFoldersIncludeEachOtherOnlyAlongTheWrittenArrows) {
  const auto written = WrittenArrows();
  ASSERT_FALSE(written.empty()) << "cannot read " << ARROWS;
  std::set<std::pair<std::string, std::string>> seen;
  int checked = 0;
  for (const Include& i : Includes(false)) {
    const std::string from = Folder(i.file), to = Folder(i.target);
    if (i.target.find('/') == std::string::npos || from == to) continue;
    ++checked;
    if (from == "engine") {
      ADD_FAILURE() << "the engine stands alone: " << Where(i);
    } else if (GAME.count(from) && (to == "scenes" || to == "app")) {
      ADD_FAILURE() << "a subsystem reaches up into the authoring or main(): " << Where(i);
    } else if (from == "helpers" && GAME.count(to)) {
      ADD_FAILURE() << "helpers is the shared toolbox and uses no subsystem: " << Where(i);
    } else if (GAME.count(from) && GAME.count(to) && to != "helpers") {
      seen.insert({from, to});
      EXPECT_TRUE(written.count({from, to}))
          << "a new folder arrow " << from << " -> " << to << ": " << Where(i)
          << " (go through a hook, or write the arrow and its reason into folder_arrows.txt)";
    }
  }
  EXPECT_GT(checked, 100) << "the sources were not found under " << SOURCES;
  for (const auto& [arrow, reason] : written)
    if (!seen.count(arrow)) std::cout << "no longer needed, can be struck: " << arrow.first << " -> " << arrow.second << "\n";
}

TEST(FolderLayering, OnlyTheEngineIncludesThePlatformLibraries) {
  static const std::regex PLATFORM(R"(^(SDL|AL/|sqlite3|curl/))");
  for (const Include& i : Includes(true))
    if (Folder(i.file) != "engine" && std::regex_search(i.target, PLATFORM)) ADD_FAILURE() << Where(i);
  for (const Include& i : Includes(false))
    if (Folder(i.file) != "engine" && std::regex_search(i.target, PLATFORM)) ADD_FAILURE() << Where(i);
}
