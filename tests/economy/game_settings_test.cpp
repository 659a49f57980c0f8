/*
 * Checks how the settings record is kept in the key-value store as one JSON text under a single
 * key. Reads and setters go through one shared GameSettings instance, which loads that text on
 * first use and then serves the values it holds. The tests therefore write to the store before the
 * first read, or drop the instance when a reload is wanted. Setters store the whole record again,
 * so the raw stored text is compared as well as the value read back. The tests also pin down
 * whether events and the volume change come before or after the save.
 */
#include "economy/game_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "economy/counting_store.h"
#include "economy/fresh_store.h"
#include "economy/prefs.h"
#include "engine/audio.h"

namespace {

// The exact text of an untouched record. Tests compare it as a whole string, so adding, renaming
// or moving a stored member, or changing a default, must be matched here. The two later-month
// lists close the record.
constexpr const char* DEFAULT_SETTINGS_TEXT =
    R"({"consentScreenEnabled":false,"galleryPrice":200,"priceGameEasy":100,"priceGameMedium":200,)"
    R"("priceGameHard":300,"inGameHintsPrice":1000,"winRewardMultiplier":2,"initialCoinAmount":400,)"
    R"("livesPerLevel":3,"iAPCoinsOpt1Amount":100,"eventsEntryPrice":0,"eventsRewardsEasyCoins":5000,)"
    R"("eventsRewardsMedCoins":15000,"eventsRewardsHardCoins":40000,"eventsRewardsEasyHints":2,)"
    R"("eventsRewardsMedHints":3,"eventsRewardsHardHints":5,"watchAdsCoinsReward":100,"watchAdsHintsReward":100,)"
    R"("interstitialAdsIntervalTime":60,"coins":-1,"hints":3,"trophiesEarnedMask":0,"newTrophiesEarnedMask":0,)"
    R"("dailyChallengesScore":0,"soundsOn":true,"hapticsOn":true,"notificationsOn":true,"socialPlatformsOn":true,)"
    R"("completedSections":0,"flawlessCompletedSections":0,"completedPortraits":0,)"
    R"("laterTrophiesEarnedMasks":[],"laterNewTrophiesEarnedMasks":[]})";

// Adds to the fresh-store fixture a view of the raw text, so that a test can tell what was
// persisted from what the shared instance merely holds in memory.
class GameSettingsTest : public FreshStoreTest {
 protected:
  // Goes straight to the store and not through GameSettings, so calling it neither loads nor saves
  // the record.
  static std::string Stored() { return Store().GetString(GameSettings::PREFS_GAME_SETTINGS); }
};

// With no stored text the values come from the constructor. Coins start at -1, which marks a
// balance that has not been granted yet, not a debt.
TEST_F(GameSettingsTest, FirstStartReadsConstructorDefaultsAndLogsIt) {
  engine::Log::Capture log;
  EXPECT_EQ(GameSettings::Coins(), -1);
  EXPECT_EQ(GameSettings::Hints(), 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Loading default value"));
  // Must stand before the Save below, which creates the key.
  EXPECT_FALSE(Store().HasKey("game-settings")) << "reading stores nothing";
  GameSettings::Save();
  EXPECT_EQ(Stored(), DEFAULT_SETTINGS_TEXT);
}

// The instance reads the store on its first use and not again, so text put there behind its back
// later has no effect on the values it holds.
TEST_F(GameSettingsTest, StoredRecordIsLoadedOnceAndItsTextLogged) {
  std::string text = DEFAULT_SETTINGS_TEXT;
  // The replaced piece is 10 characters long: 7 for the quoted name, 1 for the colon and 2 for -1.
  text.replace(text.find(R"("coins":-1)"), 10, R"("coins":55)");
  Store().SetString("game-settings", text);
  engine::Log::Capture log;
  EXPECT_EQ(GameSettings::Coins(), 55);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, text));
  // Written past GameSettings on purpose: the held 55 must win over the -1 now in the store.
  Store().SetString("game-settings", DEFAULT_SETTINGS_TEXT);
  EXPECT_EQ(GameSettings::Coins(), 55) << "never reloaded";
}

// Runs each setter in the table from a clean start and checks three things: the getter returns the
// new value, the stored text has it, and the rest of the stored text is still the default.
TEST_F(GameSettingsTest, EverySetterWritesItsFieldAndStoresAtOnce) {
  // One setter with its getter and the value as it is spelled in JSON. The same string serves for
  // the getter check and for the text checks, so getters return their value as text.
  struct Case {
    const char* member;
    std::function<void()> set;
    std::function<std::string()> get;
    const char* expected;
  };
  // Spell values the way the JSON text does, so that one expected string fits both the getter and
  // the stored record.
  auto i = [](int v) { return std::to_string(v); };
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  using GS = GameSettings;
  // The new values differ from the defaults, or an unwritten field would pass. The masks need 64
  // bits: 1 << 40 is 1099511627776, which a cut to 32 bits would turn into 0. The entry price of
  // -7 shows that this setter takes a negative number as it is. There is no row for
  // watchAdsHintsReward, whose getter returns 1 whatever the field holds.
  const std::vector<Case> cases = {
      {"consentScreenEnabled", [] { GS::SetConsentScreenEnabled(true); }, [&] { return b(GS::ConsentScreenEnabled()); }, "true"},
      {"galleryPrice", [] { GS::SetGalleryPrice(201); }, [&] { return i(GS::GalleryPrice()); }, "201"},
      {"priceGameEasy", [] { GS::SetPriceGameEasy(101); }, [&] { return i(GS::PriceGameEasy()); }, "101"},
      {"priceGameMedium", [] { GS::SetPriceGameMedium(202); }, [&] { return i(GS::PriceGameMedium()); }, "202"},
      {"priceGameHard", [] { GS::SetPriceGameHard(303); }, [&] { return i(GS::PriceGameHard()); }, "303"},
      {"inGameHintsPrice", [] { GS::SetInGameHintsPrice(1001); }, [&] { return i(GS::InGameHintsPrice()); }, "1001"},
      {"winRewardMultiplier", [] { GS::SetWinRewardMultiplier(4); }, [&] { return i(GS::WinRewardMultiplier()); }, "4"},
      {"initialCoinAmount", [] { GS::SetInitialCoinAmount(401); }, [&] { return i(GS::InitialCoinAmount()); }, "401"},
      {"livesPerLevel", [] { GS::SetLivesPerLevel(5); }, [&] { return i(GS::LivesPerLevel()); }, "5"},
      {"iAPCoinsOpt1Amount", [] { GS::SetIAPCoinsOpt1Amount(102); }, [&] { return i(GS::IAPCoinsOpt1Amount()); }, "102"},
      {"eventsEntryPrice", [] { GS::SetEventsEntryPrice(-7); }, [&] { return i(GS::EventsEntryPrice()); }, "-7"},
      {"eventsRewardsEasyCoins", [] { GS::SetEventsRewardsEasyCoins(1); }, [&] { return i(GS::EventsRewardsEasyCoins()); }, "1"},
      {"eventsRewardsMedCoins", [] { GS::SetEventsRewardsMedCoins(2); }, [&] { return i(GS::EventsRewardsMedCoins()); }, "2"},
      {"eventsRewardsHardCoins", [] { GS::SetEventsRewardsHardCoins(3); }, [&] { return i(GS::EventsRewardsHardCoins()); }, "3"},
      {"eventsRewardsEasyHints", [] { GS::SetEventsRewardsEasyHints(4); }, [&] { return i(GS::EventsRewardsEasyHints()); }, "4"},
      {"eventsRewardsMedHints", [] { GS::SetEventsRewardsMedHints(6); }, [&] { return i(GS::EventsRewardsMedHints()); }, "6"},
      {"eventsRewardsHardHints", [] { GS::SetEventsRewardsHardHints(7); }, [&] { return i(GS::EventsRewardsHardHints()); }, "7"},
      {"watchAdsCoinsReward", [] { GS::SetWatchAdsCoinsReward(8); }, [&] { return i(GS::WatchAdsCoinsReward()); }, "8"},
      {"interstitialAdsIntervalTime", [] { GS::SetInterstitialAdsIntervalTime(9); }, [&] { return i(GS::InterstitialAdsIntervalTime()); }, "9"},
      {"coins", [] { GS::SetCoins(10); }, [&] { return i(GS::Coins()); }, "10"},
      {"hints", [] { GS::SetHints(11); }, [&] { return i(GS::Hints()); }, "11"},
      {"trophiesEarnedMask", [] { GS::SetTrophiesEarnedMask(INT64_MIN + 1); }, [] { return std::to_string(GS::TrophiesEarnedMask()); }, "-9223372036854775807"},
      {"newTrophiesEarnedMask", [] { GS::SetNewTrophiesEarnedMask(int64_t{1} << 40); }, [] { return std::to_string(GS::NewTrophiesEarnedMask()); }, "1099511627776"},
      {"dailyChallengesScore", [] { GS::SetDailyChallengesScore(12); }, [&] { return i(GS::DailyChallengesScore()); }, "12"},
      {"soundsOn", [] { GS::SetSoundsOn(false); }, [&] { return b(GS::SoundsOn()); }, "false"},
      {"hapticsOn", [] { GS::SetHapticsOn(false); }, [&] { return b(GS::HapticsOn()); }, "false"},
      {"notificationsOn", [] { GS::SetNotificationsOn(false); }, [&] { return b(GS::NotificationsOn()); }, "false"},
      {"socialPlatformsOn", [] { GS::SetSocialPlatformsOn(false); }, [&] { return b(GS::SocialPlatformsOn()); }, "false"},
      {"completedSections", [] { GS::SetCompletedSections(13); }, [&] { return i(GS::CompletedSections()); }, "13"},
      {"flawlessCompletedSections", [] { GS::SetFlawlessCompletedSections(14); }, [&] { return i(GS::FlawlessCompletedSections()); }, "14"},
      {"completedPortraits", [] { GS::SetCompletedPortraits(15); }, [&] { return i(GS::CompletedPortraits()); }, "15"},
  };
  for (const auto& c : cases) {
    // The whole-text comparison below expects a single changed member, so a value left by the
    // previous case would break it.
    FreshStoreTest::Clear();
    c.set();
    EXPECT_EQ(c.get(), c.expected) << c.member;
    std::string text = Stored();
    // Finds the member in the text. A longer number with the same first digits would match too,
    // which the comparison of the full text further down rules out.
    EXPECT_NE(text.find("\"" + std::string(c.member) + "\":" + c.expected), std::string::npos) << c.member << ": " << text;
    // Only that member changed.
    std::string expected = DEFAULT_SETTINGS_TEXT;
    // The quotes and the colon make the search hit the whole member name and not a part of a
    // longer one.
    size_t at = expected.find("\"" + std::string(c.member) + "\":");
    ASSERT_NE(at, std::string::npos);
    // Skips the name, its two quotes and the colon. For coins that is 5 + 3 = 8 characters, which
    // lands on the first character of the value.
    size_t valueAt = at + std::strlen(c.member) + 3;
    // The value runs up to the next comma or closing brace. This holds for the plain numbers and
    // booleans in the table; a list or a text with a comma in it would be cut short.
    size_t end = expected.find_first_of(",}", valueAt);
    expected.replace(valueAt, end - valueAt, c.expected);
    EXPECT_EQ(text, expected) << c.member;
  }
}

// Every member away from its default, so a field that does not come back from
// the stored text shows.
constexpr const char* CHANGED_SETTINGS_TEXT =
    R"({"consentScreenEnabled":true,"galleryPrice":201,"priceGameEasy":101,"priceGameMedium":202,)"
    R"("priceGameHard":303,"inGameHintsPrice":1001,"winRewardMultiplier":4,"initialCoinAmount":401,)"
    R"("livesPerLevel":5,"iAPCoinsOpt1Amount":102,"eventsEntryPrice":7,"eventsRewardsEasyCoins":1,)"
    R"("eventsRewardsMedCoins":2,"eventsRewardsHardCoins":3,"eventsRewardsEasyHints":4,)"
    R"("eventsRewardsMedHints":6,"eventsRewardsHardHints":7,"watchAdsCoinsReward":8,"watchAdsHintsReward":50,)"
    R"("interstitialAdsIntervalTime":9,"coins":10,"hints":11,"trophiesEarnedMask":-9223372036854775807,)"
    R"("newTrophiesEarnedMask":1099511627776,"dailyChallengesScore":12,"soundsOn":false,"hapticsOn":false,)"
    R"("notificationsOn":false,"socialPlatformsOn":false,"completedSections":13,"flawlessCompletedSections":14,)"
    R"("completedPortraits":15})";

// A stored record holding what no game writes (a negative balance, lives
// beyond the screen) is damaged: those values go back to their defaults with
// one line each, the rest stays, and the text is kept aside.
TEST_F(GameSettingsTest, AStoredValueOutsideItsRangeIsRefusedAndTheTextKeptAside) {
  // Well-formed JSON whose numbers all fit their type, 2147483647 being the largest 32-bit int.
  // What fails is the range check on livesPerLevel, coins and completedSections, not the decoding.
  const std::string damaged =
      R"({"galleryPrice":250,"livesPerLevel":2147483647,"coins":-1400,"hints":7,"completedSections":-3})";
  Store().SetString("game-settings", damaged);
  engine::Log::Capture log;
  // This first read triggers the load, so the log capture has to be in place before it.
  EXPECT_EQ(GameSettings::LivesPerLevel(), 3);
  EXPECT_EQ(GameSettings::Coins(), -1) << "not granted: the first configuration load grants again";
  EXPECT_EQ(GameSettings::CompletedSections(), 0);
  EXPECT_EQ(GameSettings::GalleryPrice(), 250) << "values in range stay";
  EXPECT_EQ(GameSettings::Hints(), 7);
  // Counts the log lines that speak of a value outside its range; the comparison adds 1 for a
  // matching line and 0 for another. Three are due, one for each refused member, and none for
  // galleryPrice or hints.
  size_t refused = 0;
  for (const auto& line : log.Lines()) refused += line.text.find("outside") != std::string::npos;
  EXPECT_EQ(refused, 3u);
  EXPECT_EQ(Store().GetString("game-settings.damaged"), damaged);
  // No setter or Save was called here, so the load itself has put the corrected record back.
  EXPECT_EQ(Store().GetString("game-settings").find("2147483647"), std::string::npos) << "stored again, mended";
}

// Reads a record in which every listed member differs from its default and compares each getter
// with the text. A member that is written but not read back would show its default and fail.
TEST_F(GameSettingsTest, EveryStoredMemberComesBackFromTheStoredText) {
  Store().SetString("game-settings", CHANGED_SETTINGS_TEXT);
  using GS = GameSettings;
  // long long takes the 64-bit masks unharmed and turns booleans into 0 or 1. watchAdsHintsReward
  // is read from the field itself, because its getter would give 1 and hide the stored 50.
  const std::pair<const char*, long long> read[] = {
      {"consentScreenEnabled", GS::ConsentScreenEnabled()},
      {"galleryPrice", GS::GalleryPrice()},
      {"priceGameEasy", GS::PriceGameEasy()},
      {"priceGameMedium", GS::PriceGameMedium()},
      {"priceGameHard", GS::PriceGameHard()},
      {"inGameHintsPrice", GS::InGameHintsPrice()},
      {"winRewardMultiplier", GS::WinRewardMultiplier()},
      {"initialCoinAmount", GS::InitialCoinAmount()},
      {"livesPerLevel", GS::LivesPerLevel()},
      {"iAPCoinsOpt1Amount", GS::IAPCoinsOpt1Amount()},
      {"eventsEntryPrice", GS::EventsEntryPrice()},
      {"eventsRewardsEasyCoins", GS::EventsRewardsEasyCoins()},
      {"eventsRewardsMedCoins", GS::EventsRewardsMedCoins()},
      {"eventsRewardsHardCoins", GS::EventsRewardsHardCoins()},
      {"eventsRewardsEasyHints", GS::EventsRewardsEasyHints()},
      {"eventsRewardsMedHints", GS::EventsRewardsMedHints()},
      {"eventsRewardsHardHints", GS::EventsRewardsHardHints()},
      {"watchAdsCoinsReward", GS::WatchAdsCoinsReward()},
      {"watchAdsHintsReward", GS::instance().watchAdsHintsReward},
      {"interstitialAdsIntervalTime", GS::InterstitialAdsIntervalTime()},
      {"coins", GS::Coins()},
      {"hints", GS::Hints()},
      {"trophiesEarnedMask", GS::TrophiesEarnedMask()},
      {"newTrophiesEarnedMask", GS::NewTrophiesEarnedMask()},
      {"dailyChallengesScore", GS::DailyChallengesScore()},
      {"soundsOn", GS::SoundsOn()},
      {"hapticsOn", GS::HapticsOn()},
      {"notificationsOn", GS::NotificationsOn()},
      {"socialPlatformsOn", GS::SocialPlatformsOn()},
      {"completedSections", GS::CompletedSections()},
      {"flawlessCompletedSections", GS::FlawlessCompletedSections()},
      {"completedPortraits", GS::CompletedPortraits()},
  };
  const std::string text = CHANGED_SETTINGS_TEXT;
  for (auto [member, value] : read) {
    const std::string name = "\"" + std::string(member) + "\":";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << member;
    const size_t from = at + name.size();
    // Marks the comma or brace that ends the value, so that raw holds the bare number, true or
    // false.
    const size_t end = text.find_first_of(",}", from);
    const std::string raw = text.substr(from, end - from);
    // Booleans arrive in the table as 1 and 0, so the JSON words are brought to the same form
    // before the comparison.
    const std::string number = raw == "true" ? "1" : raw == "false" ? "0" : raw;
    EXPECT_EQ(std::to_string(value), number) << member;
    // Guards the test data: the member with its value must not occur in the default text. The
    // closing comma or brace is part of the piece, since without it a value of 10 would also be
    // found at the start of a default of 100.
    EXPECT_EQ(std::string(DEFAULT_SETTINGS_TEXT).find(text.substr(at, end + 1 - at)), std::string::npos)
        << member << " must differ from its default here";
  }
  GameSettings::Save();
  // Stored again, the later trophy months come after every older member.
  std::string resaved = CHANGED_SETTINGS_TEXT;
  // Inserts just before the closing brace. The loaded text had no such lists, so they are saved as
  // empty ones at the end.
  resaved.insert(resaved.size() - 1, R"(,"laterTrophiesEarnedMasks":[],"laterNewTrophiesEarnedMasks":[])");
  EXPECT_EQ(Stored(), resaved);
}

// Changing the set of fields must not cost players their record: absent members take their
// defaults, unknown ones are skipped, and neither counts as damage.
TEST_F(GameSettingsTest, OlderStoredTextKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
  // A record stored by a version that had fewer fields, and one with a field
  // this version does not know.
  Store().SetString("game-settings", R"({"coins":55,"retiredField":[1,2],"soundsOn":false})");
  engine::Log::Capture log;
  EXPECT_EQ(GameSettings::Coins(), 55);
  EXPECT_FALSE(GameSettings::SoundsOn());
  EXPECT_EQ(GameSettings::Hints(), 3);
  EXPECT_EQ(GameSettings::GalleryPrice(), 200);
  // A warning here would mean that a merely older record was treated as a damaged one.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  GameSettings::Save();
  std::string expected = DEFAULT_SETTINGS_TEXT;
  expected.replace(expected.find(R"("coins":-1)"), 10, R"("coins":55)");
  // The quoted name takes 10 characters, the colon 1 and true 4, which makes the 15 that are
  // replaced.
  expected.replace(expected.find(R"("soundsOn":true)"), 15, R"("soundsOn":false)");
  EXPECT_EQ(Stored(), expected) << "the unknown member is not carried over";
}

// Four setter calls must give exactly four writes of the record, and pushing the store out to disk
// is left to other code.
TEST_F(GameSettingsTest, SettersStoreOnceEachAndNeverFlush) {
  CountingStore& store = CountingStore::Install();
  // Dropping the instance after the counting store is in place makes the setters start from that
  // store and not from values held before.
  GameSettings::ResetInstance();
  GameSettings::SetGalleryPrice(1);
  GameSettings::SetCoins(2);
  GameSettings::SetSoundsOn(false);
  GameSettings::SetSocialPlatformsOn(false);
  EXPECT_EQ(store.Writes("game-settings"), 4);
  EXPECT_EQ(store.Flushes(), 0);
}

// A handler for coins or hints may read the store and find the new balance there, because the
// setter saves first and raises the event afterwards.
TEST_F(GameSettingsTest, BalanceEventsFollowTheSave) {
  std::vector<std::string> seen;
  // Each handler notes the stored text at the moment of the call; looking at the store after the
  // setter has returned could not show the order.
  HandlerGuard coins(GameSettings::onUpdateCoins, [&](int v) { seen.push_back("coins " + std::to_string(v) + " " + Stored()); });
  HandlerGuard hints(GameSettings::onUpdateHints, [&](int v) { seen.push_back("hints " + std::to_string(v) + " " + Stored()); });
  GameSettings::SetCoins(250);
  ASSERT_EQ(seen.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so a result of 0 means that
  // the line begins with this text.
  EXPECT_EQ(seen[0].rfind("coins 250 ", 0), 0u);
  EXPECT_NE(seen[0].find(R"("coins":250)"), std::string::npos) << "raised after the record was stored";
  GameSettings::SetHints(7);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].rfind("hints 7 ", 0), 0u);
  EXPECT_NE(seen[1].find(R"("hints":7)"), std::string::npos);
  GameSettings::SetGalleryPrice(5);
  EXPECT_EQ(seen.size(), 2u) << "other setters raise nothing";
}

// The order is the reverse of the balance events: the handler still finds the old value in the
// store and must rely on its argument for the new one.
TEST_F(GameSettingsTest, SocialPlatformsEventComesBeforeTheSave) {
  // Puts a record with the switch on into the store, so that the handler has an old value to find.
  GameSettings::Save();
  std::vector<std::pair<bool, std::string>> seen;
  HandlerGuard guard(GameSettings::onChangeSocialPlatforms, [&](bool v) { seen.emplace_back(v, Stored()); });
  GameSettings::SetSocialPlatformsOn(false);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].first);
  EXPECT_NE(seen[0].second.find(R"("socialPlatformsOn":true)"), std::string::npos);
  EXPECT_NE(Stored().find(R"("socialPlatformsOn":false)"), std::string::npos);
}

// The volume changes before the record is stored. The hook stands in for the audio engine and
// looks at the store when it is called, which makes the order visible.
TEST_F(GameSettingsTest, SoundsOffSilencesTheMasterVolumeBeforeStoring) {
  std::vector<std::pair<float, bool>> calls;  // volume, whether the store already had the new value
  GameSettings::SetMasterVolumeHook([&](float volume) {
    calls.emplace_back(volume, Stored().find(R"("soundsOn":false)") != std::string::npos);
  });
  GameSettings::SetSoundsOn(false);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, 0.0f);
  EXPECT_FALSE(calls[0].second);
  EXPECT_NE(Stored().find(R"("soundsOn":false)"), std::string::npos);
  GameSettings::SetSoundsOn(true);
  // Switching the sounds on again brings back the full volume of 1, not some earlier level.
  EXPECT_EQ(calls.back().first, 1.0f);
}

// With the hook set to null the switch acts on the engine's own listener, which is what this test
// reads.
TEST_F(GameSettingsTest, SoundsSwitchDrivesTheEngineMasterVolume) {
  GameSettings::SetMasterVolumeHook(nullptr);
  GameSettings::SetSoundsOn(false);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  GameSettings::SetSoundsOn(true);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

// The mask is a signed 64-bit field used as 64 separate flags, so bit 63, the sign bit, must count
// like the others.
TEST_F(GameSettingsTest, TrophiesEarnedCountCountsAll64Bits) {
  struct Case {
    uint64_t mask;
    int count;
  };
  // Covers an empty mask, bits at both ends, the sign bit alone and a full mask, which as a signed
  // number is -1 and must give 64.
  const Case cases[] = {
      {0, 0},
      {(1ull << 0) | (1ull << 5) | (1ull << 63), 3},
      {1ull << 63, 1},
      {~0ull, 64},
  };
  for (const auto& c : cases) {
    GameSettings::SetTrophiesEarnedMask(static_cast<int64_t>(c.mask));
    EXPECT_EQ(GameSettings::TrophiesEarnedCount(), c.count) << c.mask;
  }
  // The top bit survives the stored text (as a negative number).
  GameSettings::SetTrophiesEarnedMask(static_cast<int64_t>((1ull << 0) | (1ull << 5) | (1ull << 63)));
  // Bits 0 and 5 add up to 33 and bit 63 stands for -9223372036854775808 in a signed number, so
  // the stored value is -9223372036854775775.
  EXPECT_NE(Stored().find(R"("trophiesEarnedMask":-9223372036854775775)"), std::string::npos);
  // Drops the held mask, so that the count below comes from the text read back.
  GameSettings::ResetInstance();
  EXPECT_EQ(GameSettings::TrophiesEarnedCount(), 3);
}

// The getter ignores the field. The field is still stored and can be tuned, so changing it has no
// effect on the reward the game reads.
TEST_F(GameSettingsTest, WatchAdsHintsRewardIsAlwaysOne) {
  GameSettings::instance().watchAdsHintsReward = 50;
  EXPECT_EQ(GameSettings::WatchAdsHintsReward(), 1);
}

// The text lacks its closing brace. Nothing is taken from it, not even the readable 12 coins: the
// record starts from defaults and the text is copied to a side key.
TEST_F(GameSettingsTest, DamagedStoredRecordStartsFromDefaultsAndIsKept) {
  const std::string damaged = R"({"consentScreenEnabled":false,"galleryPrice":200,"coins":12)";
  Store().SetString("game-settings", damaged);
  engine::Log::Capture log;
  EXPECT_EQ(GameSettings::Coins(), -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not decode"));
  EXPECT_EQ(Store().GetString("game-settings.damaged"), damaged);
  // The setter stores a full record under the main key and so replaces the damaged text there;
  // from then on the side key has the one copy.
  GameSettings::SetHints(4);
  EXPECT_EQ(Store().GetString("game-settings.damaged"), damaged) << "a later save leaves the kept text alone";
}

}  // namespace
