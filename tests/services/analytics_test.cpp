// The analytics front end: event names, and one JSON line per event in the
// data folder with its parameters as given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "services/analytics_event_object.h"
#include "services/analytics_events.h"
#include "services/analytics_log.h"
#include "services/analytics_manager.h"

namespace {

using Json = nlohmann::json;

// Sends events through AnalyticsEvents and reads back the analytics.jsonl file they leave in a
// private data folder. The fixture points the engine's persistent data path at that folder before
// a test and puts the former path back afterwards, so Lines() can find and parse whatever the test
// wrote. One test checks the name lookups alone, one moves the path to a folder that does not
// exist, and the last sends its events by switching a node on and off.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: ctest runs the tests of this suite side by side.
    dataDir = std::filesystem::path(::testing::TempDir()) / ("analytics_test_" + std::to_string(::getpid()));
    // SetUp runs again for each test in a process, and process ids get reused, so the folder may
    // hold an older log. Its lines would add to the counts checked below.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    previousDataPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dataDir.string());
  }
  void TearDown() override {
    engine::Application::SetPersistentDataPath(previousDataPath);
    std::filesystem::remove_all(dataDir);
  }

  // Every line of the log, each parsed on its own.
  std::vector<Json> Lines() const {
    std::vector<Json> lines;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      // With exceptions turned off, a broken line gives a discarded value, which is not an object:
      // the test fails on that line, and reading goes on with the next. The value is still added,
      // so the size counts broken lines too.
      Json json = Json::parse(line, nullptr, false);
      EXPECT_TRUE(json.is_object()) << line;
      lines.push_back(json);
    }
    return lines;
  }

  std::filesystem::path dataDir;
  std::string previousDataPath;
};

TEST_F(AnalyticsTest, EventNamesOfTheEnumeration) {
  using E = AnalyticsEvents::Event;
  // The last two entries are numbers without a name, one positive and one negative; both must give
  // the fallback name.
  const std::pair<E, std::string_view> cases[] = {
      {E::GameStart, "game_start"},
      {E::GameWin, "game_win"},
      {E::MainMenuOpen, "main_menu_open"},
      {E::GameLose, "game_lose"},
      {E::GameRestart, "game_restart"},
      {E::PauseMenuOpen, "pause_menu_open"},
      {E::SettingsDialogOpen, "settings_dialog_open"},
      {E::DailyLevelStart, "daily_level_start"},
      {E::DailyLevelLose, "daily_level_lose"},
      {E::DailyLevelRestart, "daily_level_restart"},
      {E::DailyLevelComplete, "daily_level_complete"},
      {E::DailyMonthComplete, "daily_month_complete"},
      {static_cast<E>(12), "no_name_event"},
      {static_cast<E>(-1), "no_name_event"},
  };
  for (auto& [event, name] : cases) EXPECT_EQ(AnalyticsEvents::GetEventKey(event), name) << static_cast<int>(event);
  EXPECT_EQ(AnalyticsEvents::EventCompleteKey("spring bloom event"), "event_complete_(spring_bloom_event)");
  EXPECT_EQ(AnalyticsManager::RententionSteps.size(), 22u);
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsParameters) {
  AnalyticsEvents::SendEvent(AnalyticsEvents::Event::GameWin);
  AnalyticsEvents::SendEvent("session_time", {{"Time", "42"}});
  // The value holds a real newline and quotes. Written raw, the newline would spread the event
  // over two lines, upsetting both the count of four and the parse in Lines().
  AnalyticsEvents::SendEvent(AnalyticsEvents::EVENT_COMPLETE, {{"b", "2"}, {"a", "line\nbreak \"quoted\""}});
  AnalyticsEvents::SendEvent(static_cast<AnalyticsEvents::Event>(40));

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "game_win");
  EXPECT_EQ(lines[0]["parameters"], Json::object());
  EXPECT_EQ(lines[1]["event"], "session_time");
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(lines[1]["parameters"], (Json{{"Time", "42"}}));
  EXPECT_EQ(lines[2]["parameters"]["a"], "line\nbreak \"quoted\"");
  EXPECT_EQ(lines[2]["parameters"]["b"], "2");
  EXPECT_EQ(lines[3]["event"], "no_name_event");
  for (auto& line : lines) EXPECT_TRUE(line["time"].is_string());
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsKeptReadableRatherThanLost) {
  // The byte E9 on its own is not valid UTF-8, and nlohmann's default dump throws on such text.
  // Just the first three letters are compared, which leaves open what stands in for the bad byte.
  AnalyticsEvents::SendEvent("event_level_start", {{"name", std::string("caf\xE9", 4)}});
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "event_level_start");
  EXPECT_EQ(lines[0]["parameters"]["name"].get<std::string>().substr(0, 3), "caf");
}

TEST_F(AnalyticsTest, AnUnwritableLogIsReportedOnceAndTheGameGoesOn) {
  engine::Application::SetPersistentDataPath((dataDir / "missing" / "folder").string());
  engine::Log::Capture log;
  AnalyticsEvents::SendEvent(AnalyticsEvents::Event::GameStart);
  AnalyticsEvents::SendEvent(AnalyticsEvents::Event::GameLose);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("analytics.jsonl"));
}

TEST_F(AnalyticsTest, AnEventObjectSendsItsEventEachTimeItIsEnabled) {
  engine::FrameLoop::InitForTests();
  engine::Node* screen = engine::Node::Create("PauseMenu");
  // Switched off before the component is added, so the event is chosen before the first enabling.
  // The node then goes from off to on twice, which makes the two lines expected; switching off in
  // between sends none.
  screen->SetActive(false);
  screen->AddComponent<AnalyticsEventObject>()->analyticsEvent = AnalyticsEvents::Event::PauseMenuOpen;
  screen->SetActive(true);
  screen->SetActive(false);
  screen->SetActive(true);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["event"], "pause_menu_open");
  engine::FrameLoop::InitForTests();
}

}  // namespace
