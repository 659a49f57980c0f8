// A whole event run of the game executable: on 24 December 2026 the winter
// event is tapped on the menu, entered, its first level played and won, and
// back on the event screen the first tile of the first postcard vanishes
// (tests/scripts/event_win.txt, written by make_event_script.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "temp_dir.h"
#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The dump text of the first level tile of the first postcard.
std::string FirstTile(const Json& nodes) {
  for (const Json& node : nodes) {
    if (node.at("name") == "Level" && node.contains("text")) return node["text"][0].get<std::string>();
    if (node.contains("children"))
      if (std::string found = FirstTile(node["children"]); !found.empty()) return found;
  }
  return {};
}

TEST(EventScriptedRunTest, FirstLevelWonFromTheMenuUncoversItsTile) {
  const fs::path dir = test_support::MakeTempDir("nonogram-event-run");
  const fs::path binary = fs::path(NONOGRAM_BINARY_DIR) / "nonogram";
  const fs::path script = fs::path(NONOGRAM_SOURCE_DIR) / "tests" / "scripts" / "event_win.txt";
  const std::string command = "cd '" + dir.string() + "' && '" + binary.string() +
                              "' --headless --scene Game --date 2026-12-24 --script '" + script.string() + "' --data-dir '" +
                              (dir / "data").string() + "' > run.log 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test_support::ReadFile(dir / "run.log");
  for (const char* shot : {"event-1-menu.png", "event-2-entry.png", "event-3-postcards.png", "event-4-solved.png",
                           "event-5-end.png", "event-6-tile-shown.png", "event-7-tile-gone.png"})
    EXPECT_GT(fs::file_size(dir / shot), 10000u) << shot;

  EXPECT_EQ(FirstTile(Json::parse(test_support::ReadFile(dir / "event-3-postcards.json")).at("tree")), "Current, alpha 1");
  // Back from the win: the solved level's picture shows on its tile, then the tile goes.
  EXPECT_EQ(FirstTile(Json::parse(test_support::ReadFile(dir / "event-6-tile-shown.json")).at("tree")), "LastCompleted, alpha 1");
  const Json end = Json::parse(test_support::ReadFile(dir / "event-7-tile-gone.json"));
  EXPECT_EQ(FirstTile(end.at("tree")), "LastCompleted, alpha 0");
  const Json& store = end.at("store");
  EXPECT_EQ(store.at("started-101"), 1);
  EXPECT_EQ(store.at("curlevel-101"), 0);
  EXPECT_EQ(store.at("postcard-win-anim-101,0,0"), 1);
  EXPECT_EQ(store.at("loaded-nonogram-events"), R"({"eventsId":[101]})");
  fs::remove_all(dir);
}

}  // namespace
