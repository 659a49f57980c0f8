// Whole runs of the game executable, as a player would make them: the
// committed scripts (tests/scripts, written by make_play_scripts.py) start an
// Easy level headless on an empty data folder and play it through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class ScriptedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::MakeTempDir(std::string("nonogram-scripted-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);  // kept to look at when something failed
  }

  // Runs a script from its own folder (screenshots land there); the exit code.
  int RunScript(const std::string& script) {
    const fs::path binary = fs::path(NONOGRAM_BINARY_DIR) / "nonogram";
    if (!fs::exists(binary)) {
      ADD_FAILURE() << "no game executable at " << binary;
      return -1;
    }
    const fs::path path = fs::path(NONOGRAM_SOURCE_DIR) / "tests" / "scripts" / script;
    const std::string command = "cd '" + dir.string() + "' && '" + binary.string() +
                                "' --headless --play easy --script '" + path.string() + "' --data-dir '" +
                                (dir / "data").string() + "' > run.log 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() const { return Read(dir / "run.log"); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  Json Stored(const std::string& dump, const std::string& key) const {
    const Json state = Json::parse(Read(dir / dump));
    return Json::parse(state.at("store").at(key).get<std::string>());
  }
  std::vector<std::string> Analytics() const {
    std::vector<std::string> out;
    std::ifstream in(dir / "data" / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) out.push_back(Json::parse(line).at("event").get<std::string>());
    return out;
  }
  void ExpectShots(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
      ASSERT_TRUE(fs::exists(dir / name)) << name;
      EXPECT_GT(fs::file_size(dir / name), 10000u) << name;
    }
  }

  fs::path dir;
};

TEST_F(ScriptedRunTest, AnEasyLevelIsWonAndRecordedInTheHistoryAndTheCounters) {
  ASSERT_EQ(RunScript("win.txt"), 0) << Log();
  ExpectShots({"win-1-start.png", "win-2-half.png", "win-3-reveal.png", "win-4-complete.png"});
  const Json history = Stored("win-end.json", "completed-levels");
  ASSERT_EQ(history.at("easyLevels").size(), 1u);
  EXPECT_EQ(history["easyLevels"][0]["completedParts"], 1);
  const Json settings = Stored("win-end.json", "game-settings");
  EXPECT_EQ(settings["completedSections"], 1);
  EXPECT_EQ(settings["flawlessCompletedSections"], 1);
  // The first coins, the day's reward and the win (the level was started past the menu, unpaid).
  EXPECT_EQ(settings["coins"], settings["initialCoinAmount"].get<int>() + settings["iAPCoinsOpt1Amount"].get<int>() +
                                   2 * settings["priceGameEasy"].get<int>());
  EXPECT_TRUE(Json::parse(Read(dir / "win-end.json")).at("store").contains("VIP_FIRST_TIME_OPEN"));
  EXPECT_EQ(Analytics(), (std::vector<std::string>{"game_start", "game_win"}));
}

TEST_F(ScriptedRunTest, ALevelIsLostContinuedAfterAnAdvertLostAgainRestartedAndWon) {
  ASSERT_EQ(RunScript("lose_restart_win.txt"), 0) << Log();
  ExpectShots({"lose-1-start.png", "lose-2-one-life.png", "lose-3-screen.png", "lose-4-advert.png",
               "lose-5-continued.png", "lose-6-restarted.png", "lose-7-won.png"});
  // The restarted level looks exactly like the started one: the same crosses,
  // full hearts, square mode, nothing else revealed.
  EXPECT_TRUE(Read(dir / "lose-1-start.png") == Read(dir / "lose-6-restarted.png"));
#ifdef NDEBUG
  // A development build grants the continue without an advert.
  EXPECT_NE(Log().find("FINISHED REWARDED, WATCHED: True"), std::string::npos);
#endif
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{"game_start", "game_lose", "game_lose", "game_restart", "game_win"}));
  const Json settings = Stored("lose-end.json", "game-settings");
  EXPECT_EQ(settings["completedSections"], 1);
  EXPECT_EQ(settings["flawlessCompletedSections"], 1) << "the restarted level lost no life";
  EXPECT_EQ(Stored("lose-end.json", "completed-levels")["easyLevels"][0]["completedParts"], 1);
}

}  // namespace

