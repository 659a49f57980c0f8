// The real game killed at every disk write of a win and of a paid start:
// after each kill the store opens cleanly and holds either the whole change
// or none of it. strace's fault injection delivers SIGKILL as the Nth
// pwrite64 (SQLite's only way of writing its files; the log and analytics
// use write) is entered, so the kill lands exactly on each write in turn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/sqlite_key_value_store.h"
#include "support/game_process.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* STRACE = "/usr/bin/strace";
constexpr const char* DAY = "2026-12-24";
constexpr const char* MARK = "store-kill-mark";

using test_support::ReadFile;

// What a scenario must change all together, read from a store.
struct Progress {
  bool opened = false;
  std::string problem;  // why the store is not sound, empty when it is
  std::map<std::string, std::string> values;
  bool operator==(const Progress& o) const { return values == o.values; }
};

std::string Describe(const Progress& p) {
  std::string out;
  for (const auto& [k, v] : p.values) out += k + "=" + v + " ";
  return out;
}

class StoreKillTest : public test_support::GameProcessTest {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker cannot run under strace's ptrace; the plain build runs these kills.
    GTEST_SKIP() << "not under the sanitizers";
#endif
    if (!fs::exists(STRACE)) GTEST_SKIP() << "strace is not installed (build.sh installs it)";
    GameProcessTest::SetUp();
  }

  // Runs the game headless on `data` with `script`; `prefix` goes before it
  // (strace and its options). Returns the wait status.
  int Run(const fs::path& data, const std::string& script, const std::vector<std::string>& options,
          const std::vector<std::string>& prefix, const std::string& name) {
    std::vector<std::string> all = {"--data-dir", data.string(), "--date", DAY};
    all.insert(all.end(), options.begin(), options.end());
    return test_support::WaitStatus(StartGame(name, script, all, prefix));
  }
  int RunOk(const fs::path& data, const std::string& script, const std::vector<std::string>& options,
            const std::string& name) {
    const int status = Run(data, script, options, {}, name);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / (name + ".log"));
    return status;
  }

  static void Copy(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
  }

  // Opens the store as the game would and reads the scenario's values.
  static Progress ReadProgress(const fs::path& data, const std::vector<std::string>& keys,
                               const std::vector<std::string>& settingsFields) {
    Progress p;
    engine::SqliteKeyValueStore::OpenResult result;
    std::string error;
    engine::Log::Capture quiet;
    auto store = engine::SqliteKeyValueStore::Open((data / "prefs.db").string(), result, error);
    if (!store || result != engine::SqliteKeyValueStore::OpenResult::Ok) {
      p.problem = "does not open: " + error;
      return p;
    }
    p.opened = true;
    p.problem = store->QuickCheck();
    for (const std::string& key : keys) p.values[key] = store->HasKey(key) ? store->GetString(key) : "(absent)";
    const Json settings = Json::parse(store->GetString("game-settings", "{}"), nullptr, false);
    for (const std::string& field : settingsFields)
      p.values[field] = settings.is_object() && settings.contains(field) ? settings[field].dump() : "(absent)";
    return p;
  }

  // Kills the game at each disk write made after the mark line of `script`
  // (run on a copy of `base`), and checks the store after every kill.
  // Returns how many kills were made.
  int KillAtEveryWrite(const fs::path& base, const std::string& script, const std::vector<std::string>& options,
                       const std::vector<std::string>& keys, const std::vector<std::string>& fields,
                       const std::function<void(const Progress&, const Progress&)>& checkChange) {
    const Progress before = ReadProgress(base, keys, fields);
    EXPECT_TRUE(before.problem.empty()) << before.problem;

    // The reference run, traced: which pwrite64 calls come after the mark.
    const fs::path reference = dir / "reference";
    Copy(base, reference);
    const fs::path trace = dir / "reference.trace";
    int status = Run(reference, script, options,
                     {STRACE, "-f", "-qq", "-s", "64", "-e", "trace=pwrite64,write", "-o", trace.string()},
                     "reference");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "reference.log");
    const Progress after = ReadProgress(reference, keys, fields);
    checkChange(before, after);
    // strace counts per thread: the game's thread (the one that logs the
    // mark) commits every write of the game; a background checkpoint of its
    // own thread only copies committed pages, and is left to the kill campaign.
    std::ifstream in(trace);
    std::map<std::string, int> writesPerThread;
    std::string gameThread;
    int writesBeforeMark = -1;
    for (std::string line; std::getline(in, line);) {
      const std::string tid = line.substr(0, line.find(' '));
      if (line.find(" pwrite64(") != std::string::npos) {
        ++writesPerThread[tid];
      } else if (gameThread.empty() && line.find(MARK) != std::string::npos) {
        gameThread = tid;
        writesBeforeMark = writesPerThread[tid];
      }
    }
    EXPECT_GE(writesBeforeMark, 0) << "the mark is not in the trace";
    const int total = writesPerThread[gameThread];
    EXPECT_GT(total, writesBeforeMark) << "nothing was written after the mark";

    int kills = 0;
    for (int n = writesBeforeMark + 1; n <= total; ++n) {
      SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(total));
      const fs::path run = dir / ("kill-" + std::to_string(n));
      Copy(base, run);
      status = Run(run, script, options,
                   {STRACE, "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                    "inject=pwrite64:signal=KILL:when=" + std::to_string(n)},
                   "kill-" + std::to_string(n));
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed";
      ++kills;
      const Progress found = ReadProgress(run, keys, fields);
      EXPECT_TRUE(found.opened && found.problem.empty()) << found.problem;
      EXPECT_TRUE(found == before || found == after)
          << "half a change: " << Describe(found) << "\nbefore: " << Describe(before)
          << "\nafter: " << Describe(after);
      std::error_code ec;
      if (!HasFailure()) fs::remove_all(run, ec);
    }
    return kills;
  }

  // A data folder whose day's coin reward is collected, at the menu.
  fs::path Collected() {
    const fs::path data = dir / "collected";
    RunOk(data,
          "wait 1.1\n"
          "tap @DailyRewardPopup/Card/CollectButton\n"
          "wait 0.5\n"
          "quit\n",
          {"--scene", "Game"}, "collect");
    return data;
  }

};

TEST_F(StoreKillTest, APaidStartIsStoredWholeOrNotAtAllAtEveryWrite) {
  const fs::path base = Collected();
  const std::string script = std::string("frames 2\nlog ") + MARK +
                             "\n"
                             "tap @Canvas/MainMenu/Screens/Main/PlayButton\n"
                             "wait 0.4\n"
                             "tap @Canvas/MainMenu/LevelSelection/Sheet/EasyButton\n"
                             "wait 0.5\n"
                             "quit\n";
  const int kills = KillAtEveryWrite(
      base, script, {"--scene", "Game"}, {"completed-levels"}, {"coins"}, [](const Progress& before, const Progress& after) {
        EXPECT_EQ(std::stoi(before.values.at("coins")) - 100, std::stoi(after.values.at("coins")))
            << "the Easy price was charged";
        EXPECT_NE(after.values.at("completed-levels").find("\"easyLevels\":[{"), std::string::npos)
            << after.values.at("completed-levels");
      });
  EXPECT_GE(kills, 1);
}

TEST_F(StoreKillTest, AWinIsStoredWholeOrNotAtAllAtEveryWrite) {
  // One guess stores the level in play: its solution tells which squares are left.
  const fs::path base = Collected();
  RunOk(base, "frames 2\ntap 476 1060\nwait 0.5\ndump " + (dir / "first.json").string() + "\nquit\n",
        {"--play", "easy"}, "first");
  const Json first = Json::parse(ReadFile(dir / "first.json"), nullptr, false);
  ASSERT_TRUE(first.is_object() && first["store"].contains("levels-in-play"));
  const Json level = Json::parse(first["store"]["levels-in-play"].get<std::string>())["list"][0];
  const std::string solution = level["solution"], marks = level["marks"];
  const int width = level["width"];
  ASSERT_EQ(solution.size(), marks.size());
  // Squares of the board: 75 pixels from (288, 498), as the dump's rectangles give them.
  const Json* squares = nullptr;
  std::function<void(const Json&)> find = [&](const Json& node) {
    if (squares) return;
    if (node.is_object() && node.value("name", "") == "Squares") squares = &node;
    if (node.is_object() && node.contains("children"))
      for (const Json& c : node["children"]) find(c);
    if (node.is_array())
      for (const Json& c : node) find(c);
  };
  find(first["tree"]);
  ASSERT_TRUE(squares);
  const float x0 = (*squares)["rect"][0], y0 = (*squares)["rect"][1], size = (*squares)["rect"][2];
  const float cell = size / static_cast<float>(width);
  std::vector<std::string> taps;
  for (size_t i = 0; i < solution.size(); ++i) {
    if (solution[i] != '1' || marks[i] != '0') continue;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    taps.push_back("tap " + std::to_string(static_cast<int>(x0 + (static_cast<float>(x) + 0.5f) * cell)) + " " +
                   std::to_string(static_cast<int>(y0 + (static_cast<float>(y) + 0.5f) * cell)) + "\n");
  }
  ASSERT_GE(taps.size(), 2u);
  const std::string last = taps.back();
  taps.pop_back();
  std::string solve = "frames 2\n";
  for (const std::string& t : taps) solve += t;
  RunOk(base, solve + "wait 1\nquit\n", {"--play", "easy"}, "solve");

  const std::string script = std::string("frames 2\nlog ") + MARK + "\n" + last + "wait 1\nquit\n";
  const int kills = KillAtEveryWrite(
      base, script, {"--play", "easy"}, {"completed-levels", "levels-in-play"},
      {"coins", "completedSections", "flawlessCompletedSections"},
      [](const Progress& before, const Progress& after) {
        EXPECT_EQ(std::stoi(before.values.at("coins")) + 200, std::stoi(after.values.at("coins")))
            << "the Easy reward was paid";
        EXPECT_EQ(std::stoi(before.values.at("completedSections")) + 1,
                  std::stoi(after.values.at("completedSections")));
        EXPECT_EQ(after.values.at("levels-in-play").find("\"_index\""), std::string::npos)
            << "the level in play is forgotten: " << after.values.at("levels-in-play");
        EXPECT_NE(after.values.at("completed-levels").find("\"completedParts\":1"), std::string::npos);
      });
  EXPECT_GE(kills, 1);
}

}  // namespace
