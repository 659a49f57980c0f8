// A whole daily run of the game executable, as a player would make it: on
// 24 December 2026 (--date) the menu's daily tile opens the calendar on
// today, its puzzle is played through the introduction and won, the
// calendar then shows the day's star, and the menu's red dot is gone
// (tests/scripts/daily_win.txt, written by make_daily_script.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "temp_dir.h"
#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The node at a path of names ("A/B/C") in a dump's tree, or null.
const Json* FindNode(const Json& nodes, const std::vector<std::string>& path, size_t at = 0) {
  for (const Json& node : nodes) {
    if (node.at("name") != path[at]) continue;
    if (at + 1 == path.size()) return &node;
    if (node.contains("children"))
      if (const Json* found = FindNode(node["children"], path, at + 1)) return found;
  }
  return nullptr;
}

bool Active(const Json& node) { return !node.contains("active") || node["active"].get<bool>(); }

TEST(DailyScriptedRunTest, TodaysPuzzleIsPlayedFromTheCalendarAndWinsItsStar) {
  const fs::path dir = test_support::MakeTempDir("nonogram-daily-run");
  const fs::path binary = fs::path(NONOGRAM_BINARY_DIR) / "nonogram";
  const fs::path script = fs::path(NONOGRAM_SOURCE_DIR) / "tests" / "scripts" / "daily_win.txt";
  const std::string command = "cd '" + dir.string() + "' && '" + binary.string() +
                              "' --headless --scene Game --date 2026-12-24 --script '" + script.string() + "' --data-dir '" +
                              (dir / "data").string() + "' > run.log 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test_support::ReadFile(dir / "run.log");

  for (const char* shot : {"daily-1-menu.png", "daily-2-calendar.png", "daily-3-introduction.png",
                           "daily-4-reveal.png", "daily-5-won.png", "daily-6-star.png", "daily-7-menu.png"}) {
    ASSERT_TRUE(fs::exists(dir / shot)) << shot;
    EXPECT_GT(fs::file_size(dir / shot), 10000u) << shot;
  }
  const Json state = Json::parse(test_support::ReadFile(dir / "daily-end.json"));
  const Json& store = state.at("store");
  // Day 24's bit under the month's key; one point of score; the introduction read.
  EXPECT_EQ(store.at("2026-12"), 1 << 24);
  EXPECT_EQ(Json::parse(store.at("game-settings").get<std::string>())["dailyChallengesScore"], 1);
  EXPECT_EQ(store.at("dc-intro-shown"), 1);
  EXPECT_FALSE(store.contains("completed-levels") &&
               Json::parse(store["completed-levels"].get<std::string>()).dump().find("\"completedParts\":1") !=
                   std::string::npos)
      << "a daily puzzle is no main-mode progress";

  const std::string page = "12 2026";
  const Json* starred = FindNode(state.at("tree"), {"DailyChallenges", "Card", "Months", "Content", page, "Days", "24", "Starred"});
  ASSERT_TRUE(starred);
  EXPECT_TRUE(Active(*starred)) << "the won day shows its star";
  const Json* nextDay = FindNode(state.at("tree"), {"DailyChallenges", "Card", "Months", "Content", page, "Days", "23", "Starred"});
  ASSERT_TRUE(nextDay);
  EXPECT_FALSE(Active(*nextDay));

  const std::vector<std::string> dot = {"Canvas", "MainMenu", "Screens", "Main", "DailyTile", "TodayDot"};
  const Json start = Json::parse(test_support::ReadFile(dir / "daily-start.json"));
  const Json menu = Json::parse(test_support::ReadFile(dir / "daily-menu.json"));
  const Json* before = FindNode(start.at("tree"), dot);
  const Json* after = FindNode(menu.at("tree"), dot);
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(Active(*before)) << "today's puzzle is open";
  EXPECT_FALSE(Active(*after)) << "and now it is won";

  std::vector<std::string> events;
  std::ifstream analytics(dir / "data" / "analytics.jsonl");
  for (std::string line; std::getline(analytics, line);) events.push_back(Json::parse(line).at("event"));
  EXPECT_EQ(events, (std::vector<std::string>{"daily_level_start", "daily_level_complete"}));
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
