// Starting the game executable where it cannot do what was asked: it must
// say so in one line and stop, never hang or crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.h"

namespace {

namespace fs = std::filesystem;

class StartUp : public test_support::GameProcessTest {
 protected:
  // The exit code of the game run with `unset` taken out of its environment
  // and `options` after it; its output lands in Output(). The time limit only
  // stops a hanging run so that it fails here.
  int Run(const std::vector<std::string>& unset, const std::vector<std::string>& options) {
    std::vector<std::string> command = {"env"};
    for (const std::string& name : unset) command.insert(command.end(), {"-u", name});
    command.insert(command.end(), {"timeout", "60", test_support::GameBinary().string(), "--data-dir",
                                   (dir / "data").string()});
    command.insert(command.end(), options.begin(), options.end());
    return test_support::ExitCode(test_support::WaitStatus(test_support::Spawn(command, LogOf("out"))));
  }
  std::string Output() const { return test_support::ReadFile(LogOf("out")); }
};

TEST_F(StartUp, WithoutADisplayTheWindowedGameStopsWithOneClearLine) {
  const int status = Run({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}, {});
  EXPECT_EQ(status, 1) << Output();
  EXPECT_NE(Output().find("no display found: set DISPLAY, or run with --headless\n"), std::string::npos) << Output();
}

TEST_F(StartUp, AScriptWithoutHeadlessIsRefusedWithItsReason) {
  std::ofstream(dir / "script.txt") << "frames 1\n";
  const std::string script = (dir / "script.txt").string();
  EXPECT_EQ(Run({}, {"--script", script}), 2) << Output();
  EXPECT_NE(Output().find("nonogram: --script runs headless only: add --headless\n"), std::string::npos) << Output();
  EXPECT_FALSE(fs::exists(dir / "data")) << "refused before anything was opened";
  // With --headless the same script runs.
  EXPECT_EQ(Run({}, {"--headless", "--script", script}), 0) << Output();
}

}  // namespace
