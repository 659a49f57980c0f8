// Whole-process runs of the game executable on the headless backend,
// driven by an automation script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::MakeTempDir(std::string("nonogram-script-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string(NONOGRAM_BINARY_DIR) + "/nonogram --headless --size 540x960 --data-dir " +
                      (dir / "data").string() + " " + extra + " --script " + (dir / "script.txt").string() + " > " +
                      (dir / "out.log").string() + " 2>&1";
    return std::system(cmd.c_str());
  }
  fs::path dir;
};

TEST_F(ScriptRun, TapsAButtonByItsPathAndDumpsTheTreeAndTheStore) {
  std::string s = dir.string();
  ASSERT_EQ(Run("frames 2\n"
                "tap @Canvas/Card/Button\n"
                "tap 540 730   # the same button by layout coordinates\n"
                "frames 2\n"
                "dump " + s + "/state.json\n",
                "--scene WidgetDemo"),
            0)
      << ReadFile(dir / "out.log");
  std::string state = ReadFile(dir / "state.json");
  EXPECT_NE(state.find("\"Taps: 2\""), std::string::npos) << state;
  EXPECT_NE(state.find("\"scene\": \"WidgetDemo\""), std::string::npos);
  EXPECT_NE(state.find("\"store\""), std::string::npos);
}

TEST_F(ScriptRun, ScreenshotsAreIdenticalFromRunToRun) {
  std::string s = dir.string();
  ASSERT_EQ(Run("frames 3\nscreenshot " + s + "/a.png\n", "--scene WidgetDemo"), 0) << ReadFile(dir / "out.log");
  ASSERT_EQ(Run("frames 3\nscreenshot " + s + "/b.png\n", "--scene WidgetDemo"), 0) << ReadFile(dir / "out.log");
  std::string a = ReadFile(dir / "a.png"), b = ReadFile(dir / "b.png");
  ASSERT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
}

TEST_F(ScriptRun, AFailingCommandFailsTheRunWithItsLine) {
  EXPECT_NE(Run("frames 1\ntap @No/Such/Node\n", "--scene WidgetDemo"), 0);
  EXPECT_NE(ReadFile(dir / "out.log").find("script line 2: no node at No/Such/Node"), std::string::npos)
      << ReadFile(dir / "out.log");
}

}  // namespace

