// The log file stays within its limit: full files move aside as FILE.1,
// FILE.2, no line of the session goes without a word, and an old copy that
// cannot be moved is said in the log while the game carries on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_rotation.h"
#include "engine/log.h"
#include "temp_dir.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::MakeTempDir("nonogram-log-file");
    path = (dir / "nonogram.log").string();
    Log::SetEcho(false);
  }
  void TearDown() override {
    Log::SetFile("");
    Log::SetEcho(true);
    Log::SetDebugLines(true);
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // "[info] line 07 ...", 40 bytes with its newline.
  static std::string Numbered(int i) {
    std::string text = "line " + std::string(i < 10 ? "0" : "") + std::to_string(i);
    return text + std::string(39 - 7 - text.size(), '.');
  }
  // The session's own lines (not the log's notes about its file), oldest
  // copy first.
  std::vector<std::string> SessionLines(int keep) const {
    std::vector<std::string> out;
    for (int n = keep; n >= 0; --n) {
      const fs::path p = n == 0 ? fs::path(path) : fs::path(RotatedName(path, n));
      for (auto& line : ReadLines(p))
        if (line.find("] line ") != std::string::npos) out.push_back(line);
    }
    return out;
  }

  fs::path dir;
  std::string path;
};

TEST_F(LogFileTest, FullFilesMoveAsideAndKeepEveryLineInOrder) {
  struct Case {
    int keep;
    int lines;
  };
  // 400-byte files, 40-byte lines: a copy holds about nine lines and a note.
  for (const Case c : {Case{1, 15}, Case{2, 25}, Case{3, 33}}) {
    SCOPED_TRACE("keep " + std::to_string(c.keep));
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    Log::Capture capture;
    Log::SetFile(path, {400, c.keep});
    std::vector<std::string> written;
    for (int i = 0; i < c.lines; ++i) {
      Log::Info(Numbered(i));
      written.push_back("[info] " + Numbered(i));
    }
    Log::SetFile("");
    EXPECT_EQ(SessionLines(c.keep), written);
    EXPECT_FALSE(fs::exists(RotatedName(path, c.keep + 1)));
    for (int n = 0; n <= c.keep; ++n) {
      const fs::path p = n == 0 ? fs::path(path) : fs::path(RotatedName(path, n));
      EXPECT_LE(fs::file_size(p), 400u) << p;
    }
    // Each new file says where the lines before it went.
    EXPECT_EQ(ReadLines(path).front(), "[info] Log continued from nonogram.log.1");
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "Log"));
  }
}

TEST_F(LogFileTest, ASessionThatOutgrowsTheKeptCopiesSaysItsFirstLinesAreGone) {
  Log::Capture capture;
  Log::SetFile(path, {400, 1});
  for (int i = 0; i < 40; ++i) Log::Info(Numbered(i));
  Log::SetFile("");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "earliest lines of this session"));
  const auto kept = SessionLines(1);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), "[info] " + Numbered(39));
  EXPECT_FALSE(fs::exists(RotatedName(path, 2)));
}

TEST_F(LogFileTest, AFileLeftFullByEarlierSessionsMovesAsideWhole) {
  const std::string earlier(2000, 'x');
  std::ofstream(path) << earlier << '\n';
  std::ofstream(RotatedName(path, 1)) << "older\n";
  Log::SetFile(path, {1000, 2});
  Log::Info("this session");
  Log::SetFile("");
  EXPECT_EQ(ReadLines(path), std::vector<std::string>{"[info] this session"});
  EXPECT_EQ(ReadLines(RotatedName(path, 1)), std::vector<std::string>{earlier});
  EXPECT_EQ(ReadLines(RotatedName(path, 2)), std::vector<std::string>{"older"});
}

TEST_F(LogFileTest, AFileUnderItsLimitIsAppendedTo) {
  std::ofstream(path) << "[info] before\n";
  Log::SetFile(path, {1000, 2});
  Log::Info("after");
  Log::SetFile("");
  EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"[info] before", "[info] after"}));
  EXPECT_FALSE(fs::exists(RotatedName(path, 1)));
}

TEST_F(LogFileTest, AnOldCopyThatIsNoFileIsLeftAloneAndSaid) {
  // nonogram.log.2 a folder: passed over, nonogram.log.1 replaced.
  fs::create_directories(RotatedName(path, 2) + "/inside");
  Log::Capture capture;
  Log::SetFile(path, {400, 2});
  for (int i = 0; i < 20; ++i) Log::Info(Numbered(i));  // two rotations
  Log::SetFile("");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "nonogram.log.2 (not a plain file; nonogram.log.1 dropped)"));
  EXPECT_TRUE(fs::is_directory(RotatedName(path, 2) + "/inside"));
  const auto kept = SessionLines(1);
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front(), "[info] " + Numbered(10));
}

TEST_F(LogFileTest, WhenTheFileCannotMoveAsideItKeepsItsLinesUpToTwiceItsLimit) {
  // nonogram.log.1 a folder: the file cannot rotate at all.
  fs::create_directories(RotatedName(path, 1) + "/inside");
  Log::Capture capture;
  Log::SetFile(path, {400, 2});
  for (int i = 0; i < 40; ++i) Log::Info(Numbered(i));
  Log::SetFile("");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Log file not rotated"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "later lines go to stderr only"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(fs::is_directory(RotatedName(path, 1) + "/inside"));
  EXPECT_LE(fs::file_size(path), 800u + 400u);  // with the notes about it
  const auto lines = ReadLines(path);
  // Nothing before the stop is lost: the first lines are all there, in order.
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "[info] " + Numbered(0));
  EXPECT_EQ(lines.back().rfind("[error] Log file full", 0), 0u);
  // Every line still reached the captures (and stderr).
  EXPECT_TRUE(capture.Contains(Numbered(39)));
}

TEST_F(LogFileTest, DamagedOrUnreadableOldCopiesRotateLikeAnyOther) {
  std::ofstream(RotatedName(path, 1), std::ios::binary) << std::string("\0\xff\xfe garbage", 11);
  std::ofstream(RotatedName(path, 2)) << "old";
  fs::permissions(RotatedName(path, 2), fs::perms::none);
  Log::Capture capture;
  Log::SetFile(path, {400, 2});
  for (int i = 0; i < 12; ++i) Log::Info(Numbered(i));
  Log::SetFile("");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(SessionLines(2).size(), 12u);
  EXPECT_EQ(fs::file_size(RotatedName(path, 2)), 11u);  // the damaged one moved on, the oldest went
}

TEST_F(LogFileTest, DebugLinesReachTheFileOnlyWhenAskedFor) {
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write);
    fs::remove(path);
    Log::SetDebugLines(write);
    Log::Capture capture;
    Log::SetFile(path, {});
    Log::Debug("a tap");
    Log::Info("a step");
    Log::SetFile("");
    const auto expected = write ? std::vector<std::string>{"[debug] a tap", "[info] a step"}
                                : std::vector<std::string>{"[info] a step"};
    EXPECT_EQ(ReadLines(path), expected);
    EXPECT_TRUE(capture.Contains(LogLevel::Debug, "a tap"));  // tests see them in any build
  }
}

TEST(FileRotation, ShiftsTheCopiesAndDropsTheOldest) {
  const fs::path dir = test_support::MakeTempDir("nonogram-rotation");
  const std::string path = (dir / "a.jsonl").string();
  struct Case {
    int keep;
    std::vector<std::string> after;  // contents of a.jsonl.1, .2, ... afterwards
  };
  for (const Case& c : {Case{0, {}}, Case{1, {"now"}}, Case{2, {"now", "one"}}, Case{3, {"now", "one", "two"}}}) {
    SCOPED_TRACE(c.keep);
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    std::ofstream(path) << "now";
    std::ofstream(RotatedName(path, 1)) << "one";
    std::ofstream(RotatedName(path, 2)) << "two";
    std::string error;
    EXPECT_TRUE(RotateFile(path, c.keep, error)) << error;
    EXPECT_FALSE(fs::exists(path));
    for (size_t n = 0; n < c.after.size(); ++n) {
      std::ifstream in(RotatedName(path, static_cast<int>(n) + 1));
      std::stringstream ss;
      ss << in.rdbuf();
      EXPECT_EQ(ss.str(), c.after[n]);
    }
    if (c.keep >= 2) {
      EXPECT_FALSE(fs::exists(RotatedName(path, c.keep + 1)));
    }
  }
  fs::remove_all(dir);
}

}  // namespace
