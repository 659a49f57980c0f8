// Every sound the game's code plays must be in the shipped sound list, with a
// clip: a missing id is silent and only says so in the log. The ids are read
// from the sources themselves (each SFX::Play... call and what it names), and
// the list is the real asset as the game loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "ui/sfx_list.h"
#include "support/read_file.h"

namespace fs = std::filesystem;

namespace {

const fs::path GAME_SOURCES = fs::path(NONOGRAM_SOURCE_DIR) / "src";

// The text between the parenthesis at `open` and its partner.
std::string Arguments(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return text.substr(open + 1);
}

// SFXItems' constants by name, read from its header.
std::map<std::string, std::string> ItemConstants() {
  std::map<std::string, std::string> out;
  const std::string text = test_support::ReadFile(GAME_SOURCES / "ui" / "sfx_items.h");
  static const std::regex constant(R"(([A-Z_]+)\s*=\s*"([^"]+)\")");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

struct PlayedSounds {
  std::map<std::string, std::string> ids;  // id -> where it is played first
  std::vector<std::string> unreadable;      // calls whose sound cannot be read off the call
};

PlayedSounds ScanSources() {
  // The sound player itself, and the binding components that play whatever
  // id their authoring gives them (their defaults are checked separately).
  const std::set<std::string> passesIdsThrough = {"sfx.h", "sfx.cpp", "sfx_button.cpp", "sfx_player_helper.cpp",
                                                  "sfx_player_helper_toggle.cpp"};
  const std::map<std::string, std::string> constants = ItemConstants();
  static const std::regex call(R"(\b(SFX::Play|SFX::PlayIncreasingPitch|PlaySFX)\s*\()");
  static const std::regex literal(R"x("((?:[^"\\]|\\.)*)")x");
  static const std::regex constant(R"(SFXItems::([A-Z_]+))");

  PlayedSounds found;
  for (const auto& entry : fs::recursive_directory_iterator(GAME_SOURCES)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    const std::string text = test_support::ReadFile(path);
    const std::string file = fs::relative(path, GAME_SOURCES).generic_string();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
      const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
      const std::string args = Arguments(text, open);
      const int line = static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n')) + 1;
      const std::string where = file + ":" + std::to_string(line);
      bool named = false;
      for (auto l = std::sregex_iterator(args.begin(), args.end(), literal); l != std::sregex_iterator(); ++l) {
        found.ids.emplace((*l)[1], where);
        named = true;
      }
      for (auto c = std::sregex_iterator(args.begin(), args.end(), constant); c != std::sregex_iterator(); ++c) {
        auto known = constants.find((*c)[1]);
        if (known == constants.end()) {
          found.unreadable.push_back(where + " (unknown constant SFXItems::" + std::string((*c)[1]) + ")");
        } else {
          found.ids.emplace(known->second, where);
        }
        named = true;
      }
      if (!named && !passesIdsThrough.count(path.filename().string())) found.unreadable.push_back(where + ": " + args);
    }
  }
  // The toggle sounds' defaults.
  const std::string toggle = test_support::ReadFile(GAME_SOURCES / "ui" / "sfx_player_helper_toggle.h");
  static const std::regex fieldDefault(R"(std::string\s+(on|off)\s*=\s*"([^"]+)\")");
  for (auto it = std::sregex_iterator(toggle.begin(), toggle.end(), fieldDefault); it != std::sregex_iterator(); ++it)
    found.ids.emplace((*it)[2], "ui/sfx_player_helper_toggle.h");
  return found;
}

TEST(PlayedSounds, EverySoundTheCodePlaysIsInTheShippedList) {
  const PlayedSounds played = ScanSources();
  EXPECT_TRUE(played.unreadable.empty()) << "a sound played by a computed id; name it with SFXItems:\n"
                                         << ::testing::PrintToString(played.unreadable);
  // The scan itself must see the game's sounds (a broken pattern finds none).
  ASSERT_GE(played.ids.size(), 25u);
  EXPECT_TRUE(played.ids.count("successful-purchase"));
  EXPECT_TRUE(played.ids.count("level-complete-completed-painting"));  // one side of a choice
  EXPECT_TRUE(played.ids.count("toggle-off"));

  SFXList::SetInstance(nullptr);
  engine::Log::Capture capture;
  const SFXList* list = SFXList::Instance();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
  for (const auto& [id, where] : played.ids) {
    const SFXList::SFXListItem& item = list->Get(id);
    EXPECT_EQ(item.name, id) << "\"" << id << "\" (played at " << where << ") is not in the shipped list";
    EXPECT_NE(item.clip, nullptr) << "\"" << id << "\" (played at " << where << ") has no clip";
    if (item.clip) {
      EXPECT_GT(item.clip->length(), 0.0f) << id;
    }
  }
  SFXList::SetInstance(nullptr);
}

}  // namespace
