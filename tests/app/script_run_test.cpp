// Whole-process runs of the game executable on the headless backend,
// driven by an automation script.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_process.h"

namespace {

using test_support::ReadFile;

// Plays a script in a separate game process and waits for it to end, so its log and the files it
// wrote are complete when a test reads them. Runs within one test use the same data folder, so a
// later run starts on what the earlier one stored.
class ScriptRun : public test_support::GameProcessTest {
 protected:
  // The exit code of a run on `script` with `extra` options; its output is Output().
  int Run(const std::string& script, const std::vector<std::string>& extra) {
    std::vector<std::string> options = {"--size", "540x960", "--data-dir", (dir / "data").string()};
    options.insert(options.end(), extra.begin(), extra.end());
    return test_support::ExitCode(test_support::WaitStatus(StartGame("script", script, options)));
  }
  std::string Output() const { return ReadFile(LogOf("script")); }
};

TEST_F(ScriptRun, TapsAButtonByItsPathAndDumpsTheTreeAndTheStore) {
  std::string s = dir.string();
  // The window is 540 pixels wide, so x 540 read as a window pixel would lie just past its right
  // edge; the second tap works because scripts use layout coordinates.
  ASSERT_EQ(Run("frames 2\n"
                "tap @Canvas/Card/Button\n"
                "tap 540 730   # the same button by layout coordinates\n"
                "frames 2\n"
                "dump " + s + "/state.json\n",
                {"--scene", "WidgetDemo"}),
            0)
      << Output();
  std::string state = ReadFile(dir / "state.json");
  // Both taps must reach the same button: if either missed, the label would not read 2.
  EXPECT_NE(state.find("\"Taps: 2\""), std::string::npos) << state;
  EXPECT_NE(state.find("\"scene\": \"WidgetDemo\""), std::string::npos);
  EXPECT_NE(state.find("\"store\""), std::string::npos);
}

TEST_F(ScriptRun, ScreenshotsAreIdenticalFromRunToRun) {
  std::string s = dir.string();
  ASSERT_EQ(Run("frames 3\nscreenshot " + s + "/a.png\n", {"--scene", "WidgetDemo"}), 0) << Output();
  ASSERT_EQ(Run("frames 3\nscreenshot " + s + "/b.png\n", {"--scene", "WidgetDemo"}), 0) << Output();
  std::string a = ReadFile(dir / "a.png"), b = ReadFile(dir / "b.png");
  // Two empty files would compare equal, so the size check comes first.
  ASSERT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
}

TEST_F(ScriptRun, AFailingCommandFailsTheRunWithItsLine) {
  // The valid command in front makes the expected line number 2, which shows that lines are
  // counted from 1.
  EXPECT_NE(Run("frames 1\ntap @No/Such/Node\n", {"--scene", "WidgetDemo"}), 0);
  EXPECT_NE(Output().find("script line 2: no node at No/Such/Node"), std::string::npos)
      << Output();
}

TEST_F(ScriptRun, AMonkeyWithoutASeedAndCountIsRefusedWithItsLine) {
  // In order: no arguments, a seed that is no number, a negative count, a negative third argument
  // and one argument too many. One run must report all five, so checking has to go on past the
  // first bad line.
  EXPECT_NE(Run("monkey\nmonkey x 5\nmonkey 1 -3\nmonkey 1 5 -1\nmonkey 1 5 2 more\n", {"--scene", "WidgetDemo"}), 0);
  const std::string out = Output();
  for (int line = 1; line <= 5; ++line)
    EXPECT_NE(out.find("script line " + std::to_string(line) + ": monkey needs SEED COUNT"), std::string::npos)
        << line << "\n" << out;
}

// The monkey's actions come from its seed alone: the same seed plays the same
// game, so whatever a soak finds can be played again.
TEST_F(ScriptRun, TheMonkeyPlaysTheSameActionsForTheSameSeed) {
  // Returns just the monkey's own log lines, so that other output does not enter the comparison.
  auto actions = [&](const std::string& seed) {
    const std::string script = "monkey " + seed + " 15\nscreenshot " + (dir / (seed + ".png")).string() + "\n";
    EXPECT_EQ(Run(script, {"--scene", "WidgetDemo"}), 0) << Output();
    std::istringstream in(Output());
    std::string lines;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("[debug] monkey ", 0) == 0 || line.rfind("[info] monkey: done", 0) == 0) lines += line + "\n";
    return lines;
  };
  const std::string first = actions("11");
  // The next run with seed 11 writes 11.png again; without the rename the last check would compare
  // that file with an earlier picture that no longer exists.
  std::filesystem::rename(dir / "11.png", dir / "first.png");
  EXPECT_NE(first.find("[info] monkey: done after 15 actions (seed 11)"), std::string::npos) << first;
  // 15 actions at one line each, plus the closing "done" line, make 16.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 16) << first;
  EXPECT_EQ(actions("11"), first);
  EXPECT_EQ(ReadFile(dir / "11.png"), ReadFile(dir / "first.png"));
}

}  // namespace

