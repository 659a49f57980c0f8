// The game killed with SIGKILL between two guesses and started again: the
// menu's play continues the level exactly where it was. The first run waits
// on a named pipe after its guesses, so the kill lands at a known point
// without any sleep: the test reads the run's state dump from one pipe, and
// the run then blocks opening a second pipe that nobody reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "engine/texture.h"
#include "support/game_process.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using test_support::ReadFile;

// The first node of that name under `node`, depth first.
const Json* FindNode(const Json& node, const std::string& name) {
  if (node.is_object() && node.value("name", "") == name) return &node;
  if (node.is_object() && node.contains("children"))
    for (const Json& child : node["children"])
      if (const Json* found = FindNode(child, name)) return found;
  if (node.is_array())
    for (const Json& child : node)
      if (const Json* found = FindNode(child, name)) return found;
  return nullptr;
}

// The node without its hidden parts: a hidden highlight keeps the place it
// last had, which is no part of the board's state.
Json Shown(const Json& node) {
  Json out = node;
  if (!node.contains("children")) return out;
  out["children"] = Json::array();
  for (const Json& child : node["children"])
    if (child.value("active", true)) out["children"].push_back(Shown(child));
  return out;
}

class ResumeAfterKillTest : public test_support::GameProcessTest {
 protected:
  // Starts the game on `script` (and `extra` options) in this test's data folder; its pid.
  pid_t Start(const std::string& script, const std::vector<std::string>& extra, const std::string& logName) {
    std::vector<std::string> options = {"--data-dir", (dir / "data").string()};
    options.insert(options.end(), extra.begin(), extra.end());
    return StartGame(logName, script, options);
  }

  // Everything the game writes into the pipe at `path`, once it has opened it
  // and closed it again. Fails instead of hanging when the game ends first.
  std::string ReadPipe(const fs::path& path, pid_t writer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
      ADD_FAILURE() << "cannot open " << path;
      return {};
    }
    // Until the writer opens its end there is nothing to read and no hang-up.
    for (int waited = 0;; ++waited) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1000) > 0) break;
      int status = 0;
      if (::waitpid(writer, &status, WNOHANG) == writer || waited > 240) {
        ::close(fd);
        ADD_FAILURE() << "the game never wrote its dump: " << ReadFile(dir / "first.log");
        return {};
      }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
  }
};

TEST_F(ResumeAfterKillTest, KilledBetweenTwoGuessesTheLevelContinuesAsItWas) {
  const fs::path sync = dir / "sync.fifo";
  const fs::path hold = dir / "hold.fifo";
  ASSERT_EQ(::mkfifo(sync.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
  const std::string s = dir.string();

  // An Easy level (the first of a fresh store): a row filled, a wrong cross,
  // every effect settled; then the dump, then the wait that the kill ends.
  // A fresh store is the day's first start: its coin reward is collected
  // first. Both runs on one fixed day, so that the second, even past
  // midnight, is not a new day's first start.
  static constexpr const char* DAY = "2026-12-24";
  const pid_t first = Start("wait 1.1\n"
                            "tap @DailyRewardPopup/Card/CollectButton\n"
                            "wait 0.5\n"
                            "drag 476 1210 -> 1000 1210 0.25\n"
                            "wait 0.1\n"
                            "tap 657 236\n"
                            "wait 0.1\n"
                            "tap 476 1060\n"
                            "wait 2.5\n"
                            "screenshot " + s + "/before.png\n"
                            "dump " + sync.string() + "\n"
                            "dump " + hold.string() + "\n"
                            "tap 476 986\n",
                            {"--play", "easy", "--date", DAY}, "first");
  ASSERT_GT(first, 0);
  const std::string dumped = ReadPipe(sync, first);
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << ReadFile(dir / "first.log");
  std::ofstream(dir / "before.json") << dumped;  // to look at when something failed
  const Json before = Json::parse(dumped);
  ASSERT_TRUE(before["store"].contains("levels-in-play")) << dumped;

  // Started again from the menu, with no level option (past the intro).
  const pid_t second = Start("wait 0.5\n"
                             "tap @Canvas/MainMenu/Screens/Main/PlayButton\n"
                             "wait 2.5\n"
                             "screenshot " + s + "/after.png\n"
                             "dump " + s + "/after.json\n",
                             {"--scene", "Game", "--date", DAY}, "second");
  ASSERT_GT(second, 0);
  ASSERT_EQ(test_support::ExitCode(test_support::WaitStatus(second)), 0) << ReadFile(dir / "second.log");
  const std::string secondLog = ReadFile(dir / "second.log");
  EXPECT_NE(secondLog.find("Continuing (Mode: Default, Dif: Easy"), std::string::npos) << secondLog;
  const Json after = Json::parse(ReadFile(dir / "after.json"));

  // The same stored level, the same coins and history: nothing charged, nothing lost.
  for (const char* key : {"levels-in-play", "game-settings", "completed-levels"})
    EXPECT_EQ(after["store"].value(key, ""), before["store"].value(key, "")) << key;
  const Json level = Json::parse(after["store"]["levels-in-play"].get<std::string>())["list"][0];
  EXPECT_EQ(level["lives"], 2);
  EXPECT_NE(level["marks"].get<std::string>().find('1'), std::string::npos) << "the filled row is there";

  // The board (squares, clues) as it was, node for node and pixel for pixel.
  const Json* boardBefore = FindNode(before["tree"], "GameBoard");
  const Json* boardAfter = FindNode(after["tree"], "GameBoard");
  ASSERT_TRUE(boardBefore && boardAfter);
  EXPECT_EQ(Json::diff(Shown(*boardBefore), Shown(*boardAfter)), Json::array());
  const auto a = engine::Resources::LoadPngFile((dir / "before.png").string());
  const auto b = engine::Resources::LoadPngFile((dir / "after.png").string());
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width(), b->width());
  ASSERT_EQ(a->height(), b->height());
  const Json& rect = (*boardBefore)["rect"];  // screen pixels, origin bottom left
  const int x0 = std::max(0, static_cast<int>(rect[0].get<float>()));
  const int y0 = std::max(0, static_cast<int>(rect[1].get<float>()));
  const int x1 = std::min(a->width(), static_cast<int>(rect[0].get<float>() + rect[2].get<float>()));
  const int y1 = std::min(a->height(), static_cast<int>(rect[1].get<float>() + rect[3].get<float>()));
  ASSERT_GT(x1 - x0, 100);
  ASSERT_GT(y1 - y0, 100);
  int differing = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const engine::Color p = a->GetPixel(x, y), q = b->GetPixel(x, y);
      differing += p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a ? 0 : 1;
    }
  EXPECT_EQ(differing, 0) << "pixels differ in the board area " << x0 << "," << y0 << " - " << x1 << "," << y1;
}

}  // namespace
