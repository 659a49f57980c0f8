// The local analytics log stays within its limit: a full file moves aside as
// "analytics.jsonl.1", every kept line is still one whole JSON event, and an
// old copy in the way is logged while events go on being written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/file_rotation.h"
#include "engine/log.h"
#include "services/analytics_log.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class AnalyticsLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = test_support::MakeTempDir("nonogram-analytics-file");
    previousDataPath = engine::Application::persistentDataPath();
    previousLimit = AnalyticsLog::CurrentFileLimit();
    engine::Application::SetPersistentDataPath(dataDir.string());
  }
  void TearDown() override {
    AnalyticsLog::SetFileLimit(previousLimit);
    engine::Application::SetPersistentDataPath(previousDataPath);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  // The "n" parameter of every event in the file, checking each line is whole.
  static std::vector<int> Numbers(const fs::path& p) {
    std::vector<int> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
      const Json json = Json::parse(line, nullptr, false);
      EXPECT_TRUE(json.is_object()) << line;
      if (json.is_object()) out.push_back(std::stoi(json["parameters"]["n"].get<std::string>()));
    }
    return out;
  }
  static void Send(int from, int to) {
    for (int i = from; i < to; ++i) AnalyticsLog::Write("level_start", {{"n", std::to_string(i)}});
  }

  fs::path dataDir;
  std::string previousDataPath;
  engine::FileLimit previousLimit;
};

TEST_F(AnalyticsLogFileTest, AFullFileMovesAsideAndNoKeptEventIsCut) {
  const std::string path = AnalyticsLog::Path();
  const auto lineBytes = AnalyticsLog::Line("level_start", {{"n", "10"}}).size() + 1;
  AnalyticsLog::SetFileLimit({lineBytes * 4, 2});
  engine::Log::Capture log;
  Send(10, 22);  // three files of four events
  std::vector<int> all;
  for (const std::string& p : {engine::RotatedName(path, 2), engine::RotatedName(path, 1), path}) {
    const auto numbers = Numbers(p);
    EXPECT_EQ(numbers.size(), 4u) << p;
    all.insert(all.end(), numbers.begin(), numbers.end());
  }
  std::vector<int> expected;
  for (int i = 10; i < 22; ++i) expected.push_back(i);
  EXPECT_EQ(all, expected);
  // One more file's worth: the oldest copy goes, the rest shift.
  Send(22, 26);
  EXPECT_EQ(Numbers(engine::RotatedName(path, 2)).front(), 14);
  EXPECT_FALSE(fs::exists(engine::RotatedName(path, 3)));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AnalyticsLogFileTest, ACopyInTheWayIsLoggedOnceAndTheFileStopsAtTwiceItsLimit) {
  const std::string path = AnalyticsLog::Path();
  fs::create_directories(engine::RotatedName(path, 1) + "/inside");
  const auto lineBytes = AnalyticsLog::Line("level_start", {{"n", "10"}}).size() + 1;
  AnalyticsLog::SetFileLimit({lineBytes * 4, 2});
  engine::Log::Capture log;
  Send(10, 30);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Analytics log not rotated"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  // The events before the stop are all there, whole and in order.
  std::vector<int> expected;
  for (int i = 10; i < 18; ++i) expected.push_back(i);
  EXPECT_EQ(Numbers(path), expected);
  EXPECT_TRUE(fs::is_directory(engine::RotatedName(path, 1) + "/inside"));
  // Once the way is clear again, rotation resumes.
  fs::remove_all(engine::RotatedName(path, 1));
  Send(30, 31);
  EXPECT_EQ(Numbers(engine::RotatedName(path, 1)).size(), 8u);
  EXPECT_EQ(Numbers(path), std::vector<int>{30});
}

}  // namespace
