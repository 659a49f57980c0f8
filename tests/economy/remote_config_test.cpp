/*
 * Checks how remotely tuned values reach the game settings. RemoteConfigManager::Init loads values
 * from a local source and lets the tuning copy them into the GameSettings fields; a balance of -1
 * is then replaced by the initial coin amount, and the record is stored at the end. The tests
 * choose the source first and call Init afterwards. A second start within one test needs
 * SDKInitializer and RemoteConfigManager reset as well, because both keep state between calls.
 * Values of the wrong type or out of range are refused one by one, without stopping the rest.
 */
#include "economy/remote_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "economy/counting_store.h"
#include "economy/fresh_store.h"
#include "services/remote_config_manager.h"
#include "services/sdk_initializer.h"

namespace {

// Supplies the value files for a load. The files are real ones in the temporary directory, so the
// tests go through the same file reading as any local source.
class RemoteConfigTest : public FreshStoreTest {
 protected:
  // The base set-up runs first, so the tuning is hooked up on top of a fresh state.
  void SetUp() override {
    FreshStoreTest::SetUp();
    // The game's start-up hooks the tuning up (once per process).
    RemoteConfig::Init();
  }
  // Removing a file that was never written is no error, so tests without an override need no
  // special case.
  void TearDown() override {
    std::filesystem::remove(OverridePath());
    FreshStoreTest::TearDown();
  }

  static std::string OverridePath() {
    // One file per process: ctest runs the tests of this suite side by side.
    return (std::filesystem::path(::testing::TempDir()) /
            ("remote_config_test_values_" + std::to_string(::getpid()) + ".json"))
        .string();
  }

  // The shipped values, with these members on top.
  static void Serve(const std::string& overrideJson) {
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete before the manager is told about it.
    std::ofstream(OverridePath()) << overrideJson;
    RemoteConfigManager::SetLocalSource(std::string(RemoteConfigManager::SHIPPED_VALUES_ASSET), OverridePath());
  }

  // Without shipped values: only the defaults handed over by the settings.
  static void ServeOnly(const std::string& json) {
    std::ofstream(OverridePath()) << json;
    // The first name matches no asset, which leaves the override file as the one source of values.
    RemoteConfigManager::SetLocalSource("no_such_remote_values.json", OverridePath());
  }

  static std::string Stored() { return Store().GetString(GameSettings::PREFS_GAME_SETTINGS); }
};

// Reading the coins before Init shows the mark of -1 that the grant waits for. The load then
// replaces it with the shipped initial amount of 400 and stores it.
TEST_F(RemoteConfigTest, FirstStartGrantsTheInitialCoinsFromTheShippedValues) {
  EXPECT_EQ(GameSettings::Coins(), -1);
  EXPECT_EQ(GameSettings::Hints(), 3);
  engine::Log::Capture log;
  RemoteConfigManager::Init();
  EXPECT_TRUE(RemoteConfigManager::ConfigLoaded());
  EXPECT_EQ(GameSettings::Coins(), 400);
  EXPECT_NE(Stored().find(R"("coins":400)"), std::string::npos);
  EXPECT_TRUE(GameSettings::ConsentScreenEnabled()) << "the shipped values ask for consent";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Settings loaded from remote config"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Remote Config Data Fetched"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The tuned amount has to reach the field before the grant reads it; in the other order the player
// would get the built-in 400.
TEST_F(RemoteConfigTest, TunedInitialAmountIsWhatTheFirstLoadGrants) {
  Serve(R"({"initial_coin_amount": 1234})");
  RemoteConfigManager::Init();
  EXPECT_EQ(GameSettings::Coins(), 1234);
  EXPECT_EQ(GameSettings::InitialCoinAmount(), 1234);
}

TEST_F(RemoteConfigTest, LaterLoadsNeverGrantAgain) {
  RemoteConfigManager::Init();
  ASSERT_EQ(GameSettings::Coins(), 400);
  // Zero is a real balance, unlike -1. A player who has spent everything must not be granted the
  // initial coins again.
  GameSettings::SetCoins(0);
  int raised = 0;
  // Attached after the setter above, whose own event would otherwise be counted.
  HandlerGuard guard(GameSettings::onUpdateCoins, [&](int) { ++raised; });
  RemoteConfig::GetConfigData();
  EXPECT_EQ(GameSettings::Coins(), 0);
  EXPECT_EQ(raised, 0);

  // And across a restart, from the stored balance.
  GameSettings::ResetInstance();
  SDKInitializer::Reset();  // a client started afresh is started by a fresh start-up
  RemoteConfigManager::Reset();
  RemoteConfigManager::Init();
  EXPECT_EQ(GameSettings::Coins(), 0);
}

TEST_F(RemoteConfigTest, GrantEventComesAfterItsSaveAndBeforeTheLogLine) {
  std::vector<std::string> seen;
  engine::Log::Capture log;
  // The checks run inside the handler, at the moment of the event: the grant is already stored,
  // and the closing log line has not been written yet.
  HandlerGuard guard(GameSettings::onUpdateCoins, [&](int v) {
    seen.push_back(std::to_string(v));
    EXPECT_NE(Stored().find(R"("coins":400)"), std::string::npos);
    EXPECT_FALSE(log.Contains("Settings loaded from remote config"));
  });
  RemoteConfigManager::Init();
  // One entry also proves that the grant raised a single event.
  EXPECT_EQ(seen, std::vector<std::string>{"400"});
  EXPECT_TRUE(log.Contains("Settings loaded from remote config"));
}

// The settings hand their current values to the manager as defaults, so a key with no remote value
// reads back what is already held. The consent switch and the hints reward are the exceptions.
TEST_F(RemoteConfigTest, DefaultsAreTheHeldValuesInFieldOrder) {
  GameSettings::SetGalleryPrice(333);
  GameSettings::SetConsentScreenEnabled(true);
  // Sets the field and not the property, so the two can be told apart: the field has 50, the
  // property gives 1.
  GameSettings::instance().watchAdsHintsReward = 50;
  RemoteConfigManager::ConfigDataLoaded();  // a load with nothing fetched
  const auto& defaults = RemoteConfigManager::Defaults();
  std::vector<std::string> keys;
  for (auto& [key, value] : defaults.items()) keys.push_back(key);
  const std::vector<std::string> expected = {
      "gallery_price", "price_gameEasy", "price_game_medium", "price_game_hard", "in_game_hints_price",
      "win_reward_multiplier", "initial_coin_amount", "lives_per_level", "IAP_coins_opt1_amount",
      "IAP_events_Entry_Price", "IAP_events_Rewards_Easy_Coins", "IAP_events_Rewards_Med_Coins",
      "IAP_events_Rewards_Hard_Coins", "IAP_events_Rewards_Easy_Hints", "IAP_events_Rewards_Med_Hints",
      "IAP_events_Rewards_Hard_Hints", "watch_ads_coins_reward", "watch_ads_hints_reward",
      "interstitial_interval_time", "privacy_screen_enabled"};
  // The order is that of the hand-over and not alphabetical, so the JSON type used for the
  // defaults must keep insertion order.
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(defaults["gallery_price"], 333);
  EXPECT_EQ(defaults["watch_ads_hints_reward"], 1) << "read through its property";
  // The held switch is true, yet its default is a fixed false. That is why it is off after a load
  // with nothing fetched.
  EXPECT_EQ(defaults["privacy_screen_enabled"], false);
  // Nothing remote: held values come back, but the consent switch and the
  // unused hints reward follow their defaults.
  EXPECT_EQ(GameSettings::GalleryPrice(), 333);
  EXPECT_FALSE(GameSettings::ConsentScreenEnabled());
  // The load wrote the default of 1 over the 50 held in the field.
  EXPECT_EQ(GameSettings::instance().watchAdsHintsReward, 1);
}

TEST_F(RemoteConfigTest, RemoteValuesLandInTheFieldsAndAreStored) {
  ServeOnly(R"({"gallery_price": 150, "lives_per_level": 5, "watch_ads_hints_reward": 7,
                "IAP_events_Rewards_Hard_Coins": 1, "privacy_screen_enabled": true})");
  RemoteConfigManager::Init();
  EXPECT_EQ(GameSettings::GalleryPrice(), 150);
  EXPECT_EQ(GameSettings::LivesPerLevel(), 5);
  EXPECT_EQ(GameSettings::EventsRewardsHardCoins(), 1);
  EXPECT_TRUE(GameSettings::ConsentScreenEnabled());
  // The remote 7 lands in the field, but the property still gives 1, so tuning this key does not
  // change the reward.
  EXPECT_EQ(GameSettings::instance().watchAdsHintsReward, 7);
  EXPECT_EQ(GameSettings::WatchAdsHintsReward(), 1);
  EXPECT_EQ(GameSettings::PriceGameHard(), 300) << "undefined keys read back unchanged";
  // Drops the held values, so the price below must come from the stored record.
  GameSettings::ResetInstance();
  EXPECT_EQ(GameSettings::GalleryPrice(), 150) << "stored";
}

// Unlike the prices, the consent switch does not keep its held value when the key is absent; it
// falls back to false.
TEST_F(RemoteConfigTest, MissingPrivacySwitchTurnsConsentOff) {
  GameSettings::SetConsentScreenEnabled(true);
  ServeOnly(R"({"gallery_price": 150})");
  RemoteConfigManager::Init();
  EXPECT_FALSE(GameSettings::ConsentScreenEnabled());
}

TEST_F(RemoteConfigTest, WrongTypedRemoteValuesLeaveTheHeldValue) {
  GameSettings::SetConsentScreenEnabled(true);
  // A text, a fraction, a null and a number in place of a boolean, followed by one good value that
  // must still be taken.
  ServeOnly(R"({"gallery_price": "cheap", "price_gameEasy": 2.5, "lives_per_level": null,
                "privacy_screen_enabled": 0, "price_game_hard": 301})");
  engine::Log::Capture log;
  RemoteConfigManager::Init();
  EXPECT_EQ(GameSettings::GalleryPrice(), 200);
  EXPECT_EQ(GameSettings::PriceGameEasy(), 100);
  EXPECT_EQ(GameSettings::LivesPerLevel(), 3);
  // A switch of the wrong type is not the same as an absent one: here the held true stays, whereas
  // an absent key turns consent off.
  EXPECT_TRUE(GameSettings::ConsentScreenEnabled());
  EXPECT_EQ(GameSettings::PriceGameHard(), 301);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"gallery_price\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"privacy_screen_enabled\""));
  EXPECT_EQ(GameSettings::Coins(), 400) << "the grant still happens";
}

// Every tuned value has a sane range; one outside it (or one that would
// only fit after the cut to 32 bits) is refused with one line, and the held
// value stays.
TEST_F(RemoteConfigTest, ValuesOutsideTheirRangesAreRefusedAndTheHeldValueStays) {
  // The value is kept as JSON text, so that numbers too large for an int can be put into the file
  // unchanged.
  struct Case {
    const char* key;
    const char* value;
    int (*get)();
    int held;
  };
  // Cut to 32 bits, 4294967297 would become 1, a plausible price, and 18446744073709551615 would
  // become -1, so the range has to be checked on the full number. Lives are refused at 0 and at
  // 11, the nearest values outside.
  const Case cases[] = {
      {"lives_per_level", "2147483647", &GameSettings::LivesPerLevel, 3},
      {"lives_per_level", "0", &GameSettings::LivesPerLevel, 3},
      {"lives_per_level", "11", &GameSettings::LivesPerLevel, 3},
      {"gallery_price", "4294967297", &GameSettings::GalleryPrice, 200},
      {"price_gameEasy", "-1", &GameSettings::PriceGameEasy, 100},
      {"price_game_medium", "2147483648", &GameSettings::PriceGameMedium, 200},
      {"price_game_hard", "18446744073709551615", &GameSettings::PriceGameHard, 300},
      {"win_reward_multiplier", "1000", &GameSettings::WinRewardMultiplier, 2},
      {"IAP_events_Rewards_Hard_Coins", "1000001", &GameSettings::EventsRewardsHardCoins, 40000},
      {"interstitial_interval_time", "-5", &GameSettings::InterstitialAdsIntervalTime, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    ServeOnly(std::string("{\"") + c.key + "\": " + c.value + "}");
    engine::Log::Capture log;
    RemoteConfigManager::Init();
    EXPECT_EQ(c.get(), c.held);
    size_t refused = 0;
    // A line counts if it names the key in quotes and says that the value is outside. Exactly one
    // is wanted, so a refusal must be neither silent nor reported twice.
    for (const auto& line : log.Lines())
      refused += line.text.find(std::string("\"") + c.key + "\"") != std::string::npos &&
                 line.text.find("is outside") != std::string::npos;
    EXPECT_EQ(refused, 1u);
    // Without these resets the next case would meet a client that has already started. The
    // settings are left alone, which works because a refused value changes nothing.
    SDKInitializer::Reset();  // a client started afresh is started by a fresh start-up
    RemoteConfigManager::Reset();
  }
  ServeOnly(R"({"lives_per_level": 10, "price_gameEasy": 0})");
  RemoteConfigManager::Init();
  EXPECT_EQ(GameSettings::LivesPerLevel(), 10) << "the edges of a range are in it";
  EXPECT_EQ(GameSettings::PriceGameEasy(), 0);
}

TEST_F(RemoteConfigTest, NoValuesAtAllKeepsTheHeldTuningAndStillGrants) {
  // Changes the amount to be granted and nothing else: the balance stays at -1 until the load
  // below turns it into 90.
  GameSettings::SetInitialCoinAmount(90);
  RemoteConfigManager::SetLocalSource("no_such_remote_values.json", "");
  engine::Log::Capture log;
  RemoteConfigManager::Init();
  EXPECT_EQ(GameSettings::InitialCoinAmount(), 90);
  EXPECT_EQ(GameSettings::Coins(), 90);
}

TEST_F(RemoteConfigTest, EveryRemoteKeyFeedsItsOwnSetting) {
  // Distinct values, so a key wired to the wrong field shows.
  using GS = GameSettings;
  // Getters are held as plain function pointers. The hints reward needs a lambda that reads the
  // field, since its property would give 1 and not the 18 assigned to it.
  const std::pair<const char*, int (*)()> keys[] = {
      {"gallery_price", &GS::GalleryPrice},
      {"price_gameEasy", &GS::PriceGameEasy},
      {"price_game_medium", &GS::PriceGameMedium},
      {"price_game_hard", &GS::PriceGameHard},
      {"in_game_hints_price", &GS::InGameHintsPrice},
      {"win_reward_multiplier", &GS::WinRewardMultiplier},
      {"initial_coin_amount", &GS::InitialCoinAmount},
      {"lives_per_level", &GS::LivesPerLevel},
      {"IAP_coins_opt1_amount", &GS::IAPCoinsOpt1Amount},
      {"IAP_events_Entry_Price", &GS::EventsEntryPrice},
      {"IAP_events_Rewards_Easy_Coins", &GS::EventsRewardsEasyCoins},
      {"IAP_events_Rewards_Med_Coins", &GS::EventsRewardsMedCoins},
      {"IAP_events_Rewards_Hard_Coins", &GS::EventsRewardsHardCoins},
      {"IAP_events_Rewards_Easy_Hints", &GS::EventsRewardsEasyHints},
      {"IAP_events_Rewards_Med_Hints", &GS::EventsRewardsMedHints},
      {"IAP_events_Rewards_Hard_Hints", &GS::EventsRewardsHardHints},
      {"watch_ads_coins_reward", &GS::WatchAdsCoinsReward},
      {"watch_ads_hints_reward", [] { return GS::instance().watchAdsHintsReward; }},
      {"interstitial_interval_time", &GS::InterstitialAdsIntervalTime},
  };
  RemoteConfigManager::Json values = RemoteConfigManager::Json::object();
  int value = 1;  // 1 to 19: within every range, lives (the eighth) included
  for (auto [key, get] : keys) values[key] = value++;
  values["privacy_screen_enabled"] = true;
  ServeOnly(values.dump());
  RemoteConfigManager::Init();
  // Counts through the same table in the same order, so each getter must return the number that
  // was written under its own key.
  value = 1;
  for (auto [key, get] : keys) EXPECT_EQ(get(), value++) << key;
  EXPECT_TRUE(GameSettings::ConsentScreenEnabled());
  // The initial amount is the seventh key and so carries the value 7.
  EXPECT_EQ(GameSettings::Coins(), 7) << "granted from the tuned initial amount";
}

// Copying the values into the fields bypasses the setters, which would store the record and raise
// events one by one. What remains is a single save at the end, plus the grant's own save and coin
// event on a first start.
TEST_F(RemoteConfigTest, RemoteWritesNeitherStoreNorAnnounceUntilTheEnd) {
  struct Case {
    const char* name;
    // A value other than -1 is set before the load, and the settings then count as those of a
    // returning player.
    int storedCoins;  // -1: first start
    int settingsWrites;
    int coinEvents;
  };
  const Case cases[] = {
      {"first start: the grant stores, then the final save", -1, 2, 1},
      {"later start: only the final save", 25, 1, 0},
  };
  for (const auto& c : cases) {
    CountingStore& store = CountingStore::Install();
    // Comes after the new store is installed, so the settings load from it and not from the values
    // of the previous case.
    GameSettings::ResetInstance();
    SDKInitializer::Reset();  // a client started afresh is started by a fresh start-up
    RemoteConfigManager::Reset();
    if (c.storedCoins != -1) GameSettings::SetCoins(c.storedCoins);
    ServeOnly(R"({"gallery_price": 150, "lives_per_level": 5, "privacy_screen_enabled": true})");
    // Setting the balance of a returning player has already stored the record once; that write
    // must not be counted. The handlers below are attached after it for the same reason.
    store.ResetCounts();
    int coinEvents = 0, otherEvents = 0;
    HandlerGuard coins(GameSettings::onUpdateCoins, [&](int) { ++coinEvents; });
    HandlerGuard hints(GameSettings::onUpdateHints, [&](int) { ++otherEvents; });
    HandlerGuard social(GameSettings::onChangeSocialPlatforms, [&](bool) { ++otherEvents; });
    RemoteConfigManager::Init();
    EXPECT_EQ(store.Writes("game-settings"), c.settingsWrites) << c.name;
    EXPECT_EQ(coinEvents, c.coinEvents) << c.name;
    EXPECT_EQ(otherEvents, 0) << c.name;
    EXPECT_EQ(store.Flushes(), 0) << c.name;
    // The price was written to its field without a save of its own, so finding it here shows that
    // the final save took it along.
    EXPECT_NE(Stored().find(R"("galleryPrice":150)"), std::string::npos) << c.name;
  }
}

}  // namespace
