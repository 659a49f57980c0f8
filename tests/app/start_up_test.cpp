// Starting the game executable where it cannot do what was asked: it must
// say so in one line and stop, never hang or crash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nonogram-start-up-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The exit status of the game run with `environment` before it (an `env`
  // argument list) and `options` after it; its output lands in Output().
  // The time limit only stops a hanging run so that it fails here.
  int Run(const std::string& environment, const std::string& options) {
    const std::string command = "env " + environment + " timeout 60 '" + std::string(NONOGRAM_BINARY_DIR) +
                                "/nonogram' --data-dir '" + (dir / "data").string() + "' " + options + " > '" +
                                (dir / "out.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(dir / "out.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir;
};

TEST_F(StartUp, WithoutADisplayTheWindowedGameStopsWithOneClearLine) {
  const int status = Run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR", "");
  EXPECT_EQ(status, 1) << Output();
  EXPECT_NE(Output().find("no display found: set DISPLAY, or run with --headless\n"), std::string::npos) << Output();
}

TEST_F(StartUp, AScriptWithoutHeadlessIsRefusedWithItsReason) {
  std::ofstream(dir / "script.txt") << "frames 1\n";
  const std::string script = "--script '" + (dir / "script.txt").string() + "'";
  EXPECT_EQ(Run("", script), 2) << Output();
  EXPECT_NE(Output().find("nonogram: --script runs headless only: add --headless\n"), std::string::npos) << Output();
  EXPECT_FALSE(fs::exists(dir / "data")) << "refused before anything was opened";
  // With --headless the same script runs.
  EXPECT_EQ(Run("", "--headless " + script), 0) << Output();
}

}  // namespace
