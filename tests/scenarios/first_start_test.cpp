// The game's first start as a player makes it, from an empty data folder:
// the intro, the consent question, accept, the tutorial; then a second start
// that goes straight past the question.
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

class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test_support::MakeTempDir("nonogram-first-start"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);  // kept to look at when something failed
  }
  // One run of a committed script on the test's data folder; its exit code.
  int Run(const std::string& script, const std::string& log) {
    const fs::path binary = fs::path(NONOGRAM_BINARY_DIR) / "nonogram";
    const fs::path path = fs::path(NONOGRAM_SOURCE_DIR) / "tests" / "scripts" / script;
    const std::string command = "cd '" + dir.string() + "' && env -u NONOGRAM_REMOTE_CONFIG_URL -u NONOGRAM_ANALYTICS_URL '" +
                                binary.string() + "' --headless --date 2026-12-24 --script '" + path.string() +
                                "' --data-dir '" + (dir / "data").string() + "' > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(dir / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir;
};

TEST_F(FirstStartTest, TheQuestionIsAskedOnceAndTheAnswerKept) {
  ASSERT_EQ(Run("first_start.txt", "first.log"), 0) << Read("first.log");
  for (const char* shot : {"first-1-consent.png", "first-2-tutorial.png"}) {
    ASSERT_TRUE(fs::exists(dir / shot)) << shot;
    EXPECT_GT(fs::file_size(dir / shot), 10000u) << shot;
  }
  const std::string first = Read("first.log");
  EXPECT_NE(first.find("ConsentScreenEnabled: True"), std::string::npos) << first;
  const Json store = Json::parse(Read("first-end.json")).at("store");
  EXPECT_EQ(store.at("ads-consent"), 1);
  EXPECT_EQ(store.at("first_open_date"), "2026-12-24T00:00:00");
  EXPECT_EQ(store.at("install-id").get<std::string>().size(), 32u);

  ASSERT_EQ(Run("second_start.txt", "second.log"), 0) << Read("second.log");
  const std::string second = Read("second.log");
  EXPECT_NE(second.find("ALREADY HAD CONSENT"), std::string::npos) << second;
  const Json again = Json::parse(Read("second-end.json"));
  EXPECT_EQ(again.at("scene"), "Onboarding");
  EXPECT_EQ(second.find("ConsentScreenEnabled"), std::string::npos) << "no wait for the question";
  EXPECT_EQ(again.at("store").at("install-id"), store.at("install-id")) << "made once";
}

}  // namespace
