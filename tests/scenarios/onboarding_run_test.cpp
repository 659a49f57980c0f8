// The first start as a player makes it, in the game executable: the
// tutorial played through by taps from an empty data folder reaches the game
// and stores its flag; the next start goes straight to the game.
// The committed script also takes a screenshot of every stage; this test
// leaves them out to stay short. The long form, with the pictures:
//   build/ci/nonogram --headless --scene Onboarding --data-dir EMPTY --script tests/scripts/onboarding.txt
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class OnboardingRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test_support::MakeTempDir("nonogram-onboarding-run"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);  // kept to look at when something failed
  }

  int Run(const std::string& options, const fs::path& script, const std::string& log) {
    const fs::path binary = fs::path(NONOGRAM_BINARY_DIR) / "nonogram";
    const std::string command = "cd '" + dir.string() + "' && '" + binary.string() + "' --headless " + options +
                                " --script '" + script.string() + "' --data-dir '" + (dir / "data").string() +
                                "' > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The committed script without its screenshot lines.
  fs::path ShortScript() const {
    std::ifstream in(fs::path(NONOGRAM_SOURCE_DIR) / "tests" / "scripts" / "onboarding.txt");
    const fs::path out = dir / "onboarding-short.txt";
    std::ofstream script(out);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("screenshot ", 0) != 0) script << line << "\n";
    return out;
  }

  fs::path dir;
};

TEST_F(OnboardingRunTest, TheTutorialByTapsReachesTheGameAndTheNextStartGoesStraightThere) {
  ASSERT_EQ(Run("--scene Onboarding", ShortScript(), "first.log"), 0) << Read(dir / "first.log");
  const Json end = Json::parse(Read(dir / "onboarding-end.json"));
  EXPECT_EQ(end.at("store").at("onboarding-completed"), 1);
  const std::string first = Read(dir / "first.log");
  EXPECT_NE(first.find("Loading scene Game"), std::string::npos);

  {
    std::ofstream second(dir / "second.txt");
    // Past the intro, whose consent question was not asked yet.
    second << "wait 1\ntap @Canvas/Consent/Card/Decline\nwait 1.5\nexpect @Canvas/MainMenu\n";
  }
  ASSERT_EQ(Run("", dir / "second.txt", "second.log"), 0) << Read(dir / "second.log");
  const std::string log = Read(dir / "second.log");
  EXPECT_EQ(log.find("Loading scene Onboarding"), std::string::npos) << log;
}

}  // namespace
