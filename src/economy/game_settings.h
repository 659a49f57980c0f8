#pragma once
// The settings and economy record: tuning values (prices, rewards, lives),
// balances, the player's switches, trophy masks and progress counters. One
// instance per run, loaded on first access from "game-settings" and stored
// again after every change. Everyone goes through the static properties.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"

class Prefs;

class GameSettings {
 public:
  static constexpr std::string_view PREFS_GAME_SETTINGS = "game-settings";

  static constexpr int LevelsCount = 42;
  static constexpr int TargetFramerate = 60;
  static constexpr int TargetFrameratePaused = 60;

  // Raised with the new balance, after the record was stored.
  inline static engine::Event<int> onUpdateCoins;
  inline static engine::Event<int> onUpdateHints;
  // Raised with the new value before the record is stored.
  inline static engine::Event<bool> onChangeSocialPlatforms;

  // Remotely tuned values (their remote keys are in RemoteConfig).
  bool consentScreenEnabled = false;
  int galleryPrice = 200;
  int priceGameEasy = 100;
  int priceGameMedium = 200;
  int priceGameHard = 300;
  int inGameHintsPrice = 1000;
  int winRewardMultiplier = 2;
  int initialCoinAmount = 400;
  int livesPerLevel = 3;
  int iAPCoinsOpt1Amount = 100;
  int eventsEntryPrice = 0;
  int eventsRewardsEasyCoins = 5000;
  int eventsRewardsMedCoins = 15000;
  int eventsRewardsHardCoins = 40000;
  int eventsRewardsEasyHints = 2;
  int eventsRewardsMedHints = 3;
  int eventsRewardsHardHints = 5;
  int watchAdsCoinsReward = 100;
  int watchAdsHintsReward = 100;  // stored and tuned, but the reward is always 1
  int interstitialAdsIntervalTime = 60;

  // The loaded record; the first access loads it (logging what it read).
  static GameSettings& instance();
  static void Save();

  static bool ConsentScreenEnabled();
  static void SetConsentScreenEnabled(bool value);
  static int GalleryPrice();
  static void SetGalleryPrice(int value);
  static int PriceGameEasy();
  static void SetPriceGameEasy(int value);
  static int PriceGameMedium();
  static void SetPriceGameMedium(int value);
  static int PriceGameHard();
  static void SetPriceGameHard(int value);
  static int InGameHintsPrice();
  static void SetInGameHintsPrice(int value);
  static int WinRewardMultiplier();
  static void SetWinRewardMultiplier(int value);
  static int InitialCoinAmount();
  static void SetInitialCoinAmount(int value);
  static int LivesPerLevel();
  static void SetLivesPerLevel(int value);
  static int IAPCoinsOpt1Amount();
  static void SetIAPCoinsOpt1Amount(int value);
  static int EventsEntryPrice();
  static void SetEventsEntryPrice(int value);
  static int EventsRewardsEasyCoins();
  static void SetEventsRewardsEasyCoins(int value);
  static int EventsRewardsMedCoins();
  static void SetEventsRewardsMedCoins(int value);
  static int EventsRewardsHardCoins();
  static void SetEventsRewardsHardCoins(int value);
  static int EventsRewardsEasyHints();
  static void SetEventsRewardsEasyHints(int value);
  static int EventsRewardsMedHints();
  static void SetEventsRewardsMedHints(int value);
  static int EventsRewardsHardHints();
  static void SetEventsRewardsHardHints(int value);
  static int WatchAdsCoinsReward();
  static void SetWatchAdsCoinsReward(int value);
  // Always 1, whatever the stored field holds.
  static int WatchAdsHintsReward() { return 1; }
  static int InterstitialAdsIntervalTime();
  static void SetInterstitialAdsIntervalTime(int value);

  // -1 until the first configuration load grants the initial coins.
  static int Coins();
  static void SetCoins(int value);
  static int Hints();
  static void SetHints(int value);
  static int64_t TrophiesEarnedMask();
  static void SetTrophiesEarnedMask(int64_t value);
  static int64_t NewTrophiesEarnedMask();
  static void SetNewTrophiesEarnedMask(int64_t value);
  static int DailyChallengesScore();
  static void SetDailyChallengesScore(int value);
  static bool SoundsOn();
  // Sets the master volume (1 or 0) first, then stores.
  static void SetSoundsOn(bool value);
  static bool HapticsOn();
  static void SetHapticsOn(bool value);
  static bool NotificationsOn();
  static void SetNotificationsOn(bool value);
  static bool SocialPlatformsOn();
  static void SetSocialPlatformsOn(bool value);
  static int CompletedSections();
  static void SetCompletedSections(int value);
  static int FlawlessCompletedSections();
  static void SetFlawlessCompletedSections(int value);
  static int CompletedPortraits();
  static void SetCompletedPortraits(int value);

  // Won trophies of every month.
  static int TrophiesEarnedCount();

  // One bit per month counted from January 2020, won (TrophyEarned) and seen
  // on the trophy screen (TrophySeen). Months 0 to 63 are the bits of the two
  // 64-bit masks above; later months go to the later masks, 64 months to an
  // entry, so a record written before them reads back unchanged. A month
  // outside 0 to MAX_TROPHY_MONTHS - 1 has no bit: reads false, sets nothing.
  static constexpr int MAX_TROPHY_MONTHS = 64 * 16;  // to December 2105
  static bool TrophyEarned(int month);
  // True when the bit was not set before; stores the record when it sets it.
  static bool SetTrophyEarned(int month);
  static bool TrophySeen(int month);
  static void SetTrophySeen(int month);

  // Where SoundsOn sends the master volume: the engine's audio listener,
  // unless a hook is set (null: back to the listener).
  using MasterVolumeHook = std::function<void(float volume)>;
  static void SetMasterVolumeHook(MasterVolumeHook hook);

  // The sane range of each integer field. A value from outside the game (the
  // remote configuration, its override file, a stored record) beyond it is
  // refused with one log line. Lives are hearts on the screen; prices and
  // rewards stay far from overflowing a balance; a balance stays within the
  // nine digits its labels show.
  struct Range {
    int min;
    int max;
    bool Contains(long long v) const { return v >= min && v <= max; }
  };
  static constexpr int MAX_LIVES = 10;
  static constexpr int MAX_PRICE = 1'000'000;
  static constexpr int MAX_HINT_REWARD = 1'000;
  static constexpr int MAX_BALANCE = 999'999'999;
  static constexpr int MAX_INTERVAL_SECONDS = 86'400;
  static Range RangeOf(int GameSettings::*field);
  // Sets every field of `record` that lies outside its range back to its
  // default, with one warning each naming `source`; the names of those fields.
  static std::vector<std::string_view> ResetOutOfRange(GameSettings& record, std::string_view source);

  // Forgets the loaded record so the next access loads it again. For tests and
  // the developer's "delete all" command; the game itself never reloads.
  static void ResetInstance();

 private:
  friend class Prefs;

  int coins = -1;
  int hints = 3;
  int64_t trophiesEarnedMask = 0;
  int64_t newTrophiesEarnedMask = 0;
  int dailyChallengesScore = 0;
  bool soundsOn = true;
  bool hapticsOn = true;
  bool notificationsOn = true;
  bool socialPlatformsOn = true;
  int completedSections = 0;
  int flawlessCompletedSections = 0;
  int completedPortraits = 0;
  // Trophy bits of month 64 on (entry k: months 64 (k + 1) to 64 (k + 2) - 1).
  std::vector<int64_t> laterTrophiesEarnedMasks;
  std::vector<int64_t> laterNewTrophiesEarnedMasks;

  struct RangedField {
    const char* name;
    int GameSettings::*field;
    Range range;
  };
  static const std::vector<RangedField>& RangedFields();

  static bool MaskBit(int64_t first, const std::vector<int64_t>& later, int month);
  // False when the bit was already set (or the month has none).
  static bool SetMaskBit(int64_t& first, std::vector<int64_t>& later, int month);

  template <class T>
  static void Set(T GameSettings::*field, T value) {
    instance().*field = value;
    Save();
  }

  // Member order here is the member order of the stored text.
  template <class Self, class Visit>
  static void StoredFields(Self& s, Visit&& visit) {
    visit("consentScreenEnabled", s.consentScreenEnabled);
    visit("galleryPrice", s.galleryPrice);
    visit("priceGameEasy", s.priceGameEasy);
    visit("priceGameMedium", s.priceGameMedium);
    visit("priceGameHard", s.priceGameHard);
    visit("inGameHintsPrice", s.inGameHintsPrice);
    visit("winRewardMultiplier", s.winRewardMultiplier);
    visit("initialCoinAmount", s.initialCoinAmount);
    visit("livesPerLevel", s.livesPerLevel);
    visit("iAPCoinsOpt1Amount", s.iAPCoinsOpt1Amount);
    visit("eventsEntryPrice", s.eventsEntryPrice);
    visit("eventsRewardsEasyCoins", s.eventsRewardsEasyCoins);
    visit("eventsRewardsMedCoins", s.eventsRewardsMedCoins);
    visit("eventsRewardsHardCoins", s.eventsRewardsHardCoins);
    visit("eventsRewardsEasyHints", s.eventsRewardsEasyHints);
    visit("eventsRewardsMedHints", s.eventsRewardsMedHints);
    visit("eventsRewardsHardHints", s.eventsRewardsHardHints);
    visit("watchAdsCoinsReward", s.watchAdsCoinsReward);
    visit("watchAdsHintsReward", s.watchAdsHintsReward);
    visit("interstitialAdsIntervalTime", s.interstitialAdsIntervalTime);
    visit("coins", s.coins);
    visit("hints", s.hints);
    visit("trophiesEarnedMask", s.trophiesEarnedMask);
    visit("newTrophiesEarnedMask", s.newTrophiesEarnedMask);
    visit("dailyChallengesScore", s.dailyChallengesScore);
    visit("soundsOn", s.soundsOn);
    visit("hapticsOn", s.hapticsOn);
    visit("notificationsOn", s.notificationsOn);
    visit("socialPlatformsOn", s.socialPlatformsOn);
    visit("completedSections", s.completedSections);
    visit("flawlessCompletedSections", s.flawlessCompletedSections);
    visit("completedPortraits", s.completedPortraits);
    visit("laterTrophiesEarnedMasks", s.laterTrophiesEarnedMasks);
    visit("laterNewTrophiesEarnedMasks", s.laterNewTrophiesEarnedMasks);
  }
};
