#pragma once
// What the tests that run the game executable itself share: a folder of the
// test's own, the script written into it, the game started on it with its
// output in a log there, and the wait for its end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/read_file.h"
#include "temp_dir.h"

extern char** environ;

namespace test_support {

inline std::filesystem::path GameBinary() { return std::filesystem::path(NONOGRAM_BINARY_DIR) / "nonogram"; }

// Starts `command` (its first word found on PATH unless it is a path) with
// standard output and error into `log`; its pid, or -1 with a test failure.
inline pid_t Spawn(std::vector<std::string> command, const std::filesystem::path& log) {
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "could not start " << command.front();
    return -1;
  }
  return pid;
}

// The wait status of `pid` once it has ended (-1 when there is no such child).
inline int WaitStatus(pid_t pid) {
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// Its exit code, or -1 when it did not exit by itself.
inline int ExitCode(int status) { return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// A test of the whole game: `dir` is its own fresh folder, removed after a
// passing test and kept to look at after a failing one.
class GameProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("nonogram-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) std::filesystem::remove_all(dir, ec);
  }

  // `script` as dir/<name>.txt, and the game started headless on it with
  // `options`, after `prefix` (a wrapper such as strace); its output goes to
  // dir/<name>.log.
  pid_t StartGame(const std::string& name, const std::string& script, const std::vector<std::string>& options,
                  const std::vector<std::string>& prefix = {}) {
    const std::filesystem::path scriptPath = dir / (name + ".txt");
    std::ofstream(scriptPath) << script;
    std::vector<std::string> command = prefix;
    command.push_back(GameBinary().string());
    command.push_back("--headless");
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"--script", scriptPath.string()});
    return Spawn(std::move(command), LogOf(name));
  }
  std::filesystem::path LogOf(const std::string& name) const { return dir / (name + ".log"); }

  std::filesystem::path dir;
};

}  // namespace test_support
