// The real game killed at every disk write of a win and of a paid start:
// after each kill the store opens cleanly and holds either the whole change
// or none of it. strace's fault injection delivers SIGKILL as the Nth
// pwrite64 (SQLite's only way of writing its files; the log and analytics
// use write) is entered, so the kill lands exactly on each write in turn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

  // The game thread's pwrite64 calls in a trace (strace -f, pwrite64 and
  // write): the thread is the one that logs the mark. Each call is told by
  // its content: its size and the first bytes written (a log frame's header
  // starts with its page number; a page with its kind and number of cells;
  // what follows varies by run: salts, and values drawn at random).
  struct Writes {
    bool marked = false;
    int beforeMark = 0;
    std::vector<std::string> calls;  // every one of the game thread's, in order
  };
  // "\x61\x62" back to "ab".
  static std::string Unhex(const std::string& text) {
    std::string out;
    for (size_t i = 0; i + 4 <= text.size() && text.compare(i, 2, "\\x") == 0; i += 4)
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
    return out;
  }
  static Writes GameThreadWrites(const fs::path& trace) {
    // The trace prints every byte as \xNN (strace -xx), the mark too.
    std::string mark;
    for (unsigned char c : std::string(MARK)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      mark += hex;
    }
    std::ifstream in(trace);
    std::map<std::string, std::vector<std::string>> perThread;
    std::string gameThread;
    Writes writes;
    for (std::string line; std::getline(in, line);) {
      const std::string tid = line.substr(0, line.find(' '));
      const size_t call = line.find(" pwrite64(");
      if (call != std::string::npos) {
        // pwrite64(FD</path/file>, "\xNN..."..., SIZE, OFFSET ...
        const size_t pathAt = line.find('<', call), pathEnd = line.find('>', pathAt);
        const std::string file = pathAt == std::string::npos || pathEnd == std::string::npos
                                     ? std::string()
                                     : fs::path(Unhex(line.substr(pathAt + 1, pathEnd - pathAt - 1))).filename().string();
        const size_t open = line.find('"', call);
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) continue;
        const std::string bytes = line.substr(open + 1, std::min<size_t>(5 * 4, close - open - 1));
        const size_t sizeAt = line.find(", ", close);
        std::string size = sizeAt == std::string::npos ? "" : line.substr(sizeAt + 2);
        perThread[tid].push_back(file + ": " + size.substr(0, size.find(',')) + " bytes from " + bytes);
      } else if (gameThread.empty() && line.find(mark) != std::string::npos) {
        gameThread = tid;
        writes.marked = true;
        writes.beforeMark = static_cast<int>(perThread[tid].size());
      }
    }
    if (writes.marked) writes.calls = perThread[gameThread];
    return writes;
  }

  // Kills the game at each disk write of the game thread made after the
  // mark line of `script` (run on a copy of `base`), and checks the store
  // after every kill. Returns how many kills were made.
  //
  // Which writes come before the mark is not the same in every run (the
  // background thread that restarts the log may or may not be first at
  // start), so each killed run's own trace says which write it was killed
  // at, counted from its mark and checked against the reference run's by
  // content, until every write after the reference's mark has been hit.
  int KillAtEveryWrite(const fs::path& base, const std::string& script, const std::vector<std::string>& options,
                       const std::vector<std::string>& keys, const std::vector<std::string>& fields,
                       const std::function<std::string(const Progress&, const Progress&)>& wholeChange) {
    const Progress before = ReadProgress(base, keys, fields);
    EXPECT_TRUE(before.problem.empty()) << before.problem;
    const std::vector<std::string> traced = {STRACE, "-f", "-qq", "-y", "-xx", "-s", "64", "-e", "trace=pwrite64,write"};

    // The reference run, traced: which pwrite64 calls come after the mark.
    const fs::path reference = dir / "reference";
    Copy(base, reference);
    std::vector<std::string> prefix = traced;
    prefix.insert(prefix.end(), {"-o", (dir / "reference.trace").string()});
    int status = Run(reference, script, options, prefix, "reference");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "reference.log");
    const Progress after = ReadProgress(reference, keys, fields);
    EXPECT_EQ(wholeChange(before, after), "") << "the reference run did not make the change";
    const Writes ref = GameThreadWrites(dir / "reference.trace");
    EXPECT_TRUE(ref.marked) << "the mark is not in the trace";
    const std::vector<std::string> wanted(ref.calls.begin() + ref.beforeMark, ref.calls.end());
    EXPECT_GT(std::count_if(wanted.begin(), wanted.end(),
                            [](const std::string& w) { return w.find("-wal: ") != std::string::npos; }),
              0)
        << "nothing was committed after the mark";

    std::vector<bool> hit(wanted.size(), false);
    int kills = 0;
    // The game's Nth pwrite64; a run may have a write more or less before
    // its mark than the reference, hence the few spare tries.
    const int last = ref.beforeMark + static_cast<int>(wanted.size()) + 2;
    for (int n = std::max(1, ref.beforeMark - 1); n <= last; ++n) {
      if (std::find(hit.begin(), hit.end(), false) == hit.end()) break;  // every one was hit
      SCOPED_TRACE("killed at the game's write " + std::to_string(n) + "; the reference made " +
                   std::to_string(ref.beforeMark) + " before its mark and " + std::to_string(wanted.size()) + " after");
      const std::string name = "kill-" + std::to_string(n);
      const fs::path run = dir / name;
      Copy(base, run);
      prefix = traced;
      prefix.insert(prefix.end(), {"-o", (dir / (name + ".trace")).string(), "-e",
                                   "inject=pwrite64:signal=KILL:when=" + std::to_string(n)});
      status = Run(run, script, options, prefix, name);
      const Writes found = GameThreadWrites(dir / (name + ".trace"));
      const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      // Killed at the game thread's Nth write, after its mark: which one of the reference's it was.
      if (killed && found.marked && static_cast<int>(found.calls.size()) == n && n > found.beforeMark) {
        const size_t k = static_cast<size_t>(n - found.beforeMark - 1);
        if (k < wanted.size()) {
          EXPECT_EQ(found.calls[static_cast<size_t>(n - 1)], wanted[k]) << "not the reference's write " << k + 1;
          hit[k] = true;
        }
      }
      kills += killed ? 1 : 0;
      const Progress state = ReadProgress(run, keys, fields);
      EXPECT_TRUE(state.opened && state.problem.empty()) << state.problem;
      // A kill after the commit finds the change whole, though what it drew
      // at random (a paid start's level) may differ from the reference's.
      EXPECT_TRUE(state == before || state == after || wholeChange(before, state).empty())
          << "half a change: " << Describe(state) << "\nbefore: " << Describe(before)
          << "\nafter: " << Describe(after);
      std::error_code ec;
      if (!HasFailure()) {
        fs::remove_all(run, ec);
        fs::remove(dir / (name + ".trace"), ec);
      }
    }
    // Every write of the game's commits into the log. Those into the main
    // file after them (the checkpoint when the game closes) are tried too,
    // but whether they come depends on how far the background checkpoint
    // got first.
    for (size_t k = 0; k < hit.size(); ++k) {
      if (wanted[k].find("-wal: ") == std::string::npos) continue;
      EXPECT_TRUE(hit[k]) << "no run was killed at the write " << k + 1 << " after the mark (" << wanted[k] << ")";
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
      base, script, {"--scene", "Game"}, {"completed-levels"}, {"coins"}, [](const Progress& before, const Progress& after) -> std::string {
        if (std::stoi(before.values.at("coins")) - 100 != std::stoi(after.values.at("coins")))
          return "the Easy price was not charged";
        if (after.values.at("completed-levels").find("\"easyLevels\":[{") == std::string::npos)
          return "no Easy painting recorded: " + after.values.at("completed-levels");
        return "";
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
      [](const Progress& before, const Progress& after) -> std::string {
        if (std::stoi(before.values.at("coins")) + 200 != std::stoi(after.values.at("coins")))
          return "the Easy reward was not paid";
        if (std::stoi(before.values.at("completedSections")) + 1 != std::stoi(after.values.at("completedSections")))
          return "the section was not counted";
        if (after.values.at("levels-in-play").find("\"_index\"") != std::string::npos)
          return "the level in play is not forgotten: " + after.values.at("levels-in-play");
        if (after.values.at("completed-levels").find("\"completedParts\":1") == std::string::npos)
          return "the section is not recorded: " + after.values.at("completed-levels");
        return "";
      });
  EXPECT_GE(kills, 1);
}

}  // namespace
