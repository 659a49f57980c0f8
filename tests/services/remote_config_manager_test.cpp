/*
 * Checks how the configuration is put together from local sources: the shipped asset, an override
 * file laid over it key by key, and defaults set in code for keys that neither has. A test writes
 * its override first, then calls Init, and reads values only after that. No test here sets a
 * remote address, so loading and the announcement happen within Init. The last test needs no
 * manager state: it checks on single values which types they can be read as.
 */
#include "services/remote_config_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "economy/fresh_store.h"

namespace {

class RemoteConfigManagerTest : public FreshStoreTest {
 protected:
  void TearDown() override {
    // Most tests write no override; removing a file that does not exist is no error.
    std::filesystem::remove(OverridePath());
    FreshStoreTest::TearDown();
  }
  static std::string OverridePath() {
    // The process id keeps test processes that run side by side from sharing one file.
    return (std::filesystem::path(::testing::TempDir()) /
            ("remote_config_manager_test_" + std::to_string(::getpid()) + ".json"))
        .string();
  }
  static void Override(const std::string& json) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the manager is pointed to it. Call this before Init, which reads the source.
    std::ofstream(OverridePath()) << json;
    RemoteConfigManager::SetLocalSource(std::string(RemoteConfigManager::SHIPPED_VALUES_ASSET), OverridePath());
  }
};

TEST_F(RemoteConfigManagerTest, InitTwiceFetchesAndAnnouncesOnce) {
  int announced = 0;
  // The handler has to be in place before Init, as the announcement comes during that call.
  HandlerGuard guard(RemoteConfigManager::OnConfigLoaded(), [&] {
    ++announced;
    EXPECT_TRUE(RemoteConfigManager::ConfigLoaded()) << "loaded before the handlers run";
  });
  EXPECT_FALSE(RemoteConfigManager::Initialized());
  RemoteConfigManager::Init();
  RemoteConfigManager::Init();
  EXPECT_TRUE(RemoteConfigManager::Initialized());
  EXPECT_EQ(announced, 1);
}

TEST_F(RemoteConfigManagerTest, ReadingBeforeTheAnnouncementIsAnErrorAndEmpty) {
  engine::Log::Capture log;
  auto value = RemoteConfigManager::GetValue("gallery_price");
  EXPECT_FALSE(value.HasValue());
  EXPECT_FALSE(value.LongValue());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnConfigLoaded"));
}

TEST_F(RemoteConfigManagerTest, OverrideWinsKeyByKeyThenShippedThenDefaults) {
  // gallery_price stands in all three sources, as 5 here, 200 shipped and 9 in the defaults, so
  // reading 5 shows that the override wins.
  Override(R"({"gallery_price": 5, "only_here": "x"})");
  RemoteConfigManager::SetDefaults(RemoteConfigManager::Json{{"defaulted", 3}, {"gallery_price", 9}});
  RemoteConfigManager::Init();
  EXPECT_EQ(RemoteConfigManager::GetValue("gallery_price").LongValue(), 5);
  EXPECT_EQ(RemoteConfigManager::GetValue("price_game_hard").LongValue(), 300) << "shipped";
  EXPECT_EQ(RemoteConfigManager::GetValue("only_here").StringValue(), "x");
  // The settings hand over their own defaults on load; set ours again.
  RemoteConfigManager::SetDefaults(RemoteConfigManager::Json{{"defaulted", 3}});
  // Defaults set after loading still count, so they are looked up when a value is read.
  EXPECT_EQ(RemoteConfigManager::GetValue("defaulted").LongValue(), 3);
  EXPECT_FALSE(RemoteConfigManager::GetValue("unknown").HasValue());
}

TEST_F(RemoteConfigManagerTest, BrokenOverrideFileIsIgnoredWithAWarning) {
  // The text breaks off after the comma, so the whole file is dropped, its readable price of 5
  // included, and the shipped 200 stands.
  Override(R"({"gallery_price": 5,)");
  engine::Log::Capture log;
  RemoteConfigManager::Init();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a JSON object"));
  EXPECT_EQ(RemoteConfigManager::GetValue("gallery_price").LongValue(), 200);
  EXPECT_TRUE(RemoteConfigManager::ConfigLoaded()) << "a failed read still ends loaded";
}

TEST_F(RemoteConfigManagerTest, ValuesReadOnlyAsTheirOwnType) {
  using V = RemoteConfigManager::ConfigValue;
  using J = RemoteConfigManager::Json;
  // An integer also reads as a double, but 1.5 does not read as an integer, nor 1 as a boolean,
  // nor the text "12" as a number. The EXPECT_FALSE checks ask whether a value came back at all,
  // not whether it is false.
  EXPECT_EQ(V(J(12)).LongValue(), 12);
  EXPECT_EQ(V(J(12)).DoubleValue(), 12.0);
  EXPECT_FALSE(V(J(12)).BooleanValue());
  EXPECT_FALSE(V(J("12")).LongValue());
  EXPECT_FALSE(V(J(1.5)).LongValue());
  EXPECT_EQ(V(J(true)).BooleanValue(), true);
  EXPECT_FALSE(V(J(1)).BooleanValue());
  EXPECT_EQ(V(J("a")).StringValue(), "a");
  EXPECT_FALSE(V(J(nullptr)).LongValue());
  EXPECT_FALSE(V().HasValue());
}

}  // namespace
