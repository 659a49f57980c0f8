/*
 * Holds the one settings record of the game: balances, prices, switches and trophy masks. The
 * first access loads it through Prefs, checks its numbers against a table of ranges and repairs
 * what falls outside; later accesses use the copy in memory. Static getters read that copy, and
 * setters change it, some also raising an event for listeners. Trophies are kept as one bit per
 * month, spread over a first 64-bit mask and a list of later ones.
 */
#include "economy/game_settings.h"

#include <bit>
#include <limits>
#include <string>

#include "economy/prefs.h"
#include "engine/audio.h"
#include "engine/key_value_store.h"
#include "engine/log.h"

namespace {

// An empty slot means the record is not loaded yet. Being a static local, it is created on first
// use, whatever the start-up order of other globals.
std::unique_ptr<GameSettings>& Slot() {
  static std::unique_ptr<GameSettings> loaded;
  return loaded;
}

// Empty until SetMasterVolumeHook fills it; SetSoundsOn tests for that.
GameSettings::MasterVolumeHook& VolumeHook() {
  static GameSettings::MasterVolumeHook hook;
  return hook;
}

}  // namespace


// The table that ties each bounded number to its name and its inclusive limits. RangeOf and
// ResetOutOfRange both read it, so a field left out of it is neither limited nor repaired.
const std::vector<GameSettings::RangedField>& GameSettings::RangedFields() {
  using GS = GameSettings;
  // Two shared ranges, both starting at 0: `price` for amounts charged or granted, `count` for
  // balances and totals that grow with play.
  constexpr Range price{0, MAX_PRICE};
  constexpr Range count{0, MAX_BALANCE};
  static const std::vector<RangedField> fields = {
      {"galleryPrice", &GS::galleryPrice, price},
      {"priceGameEasy", &GS::priceGameEasy, price},
      {"priceGameMedium", &GS::priceGameMedium, price},
      {"priceGameHard", &GS::priceGameHard, price},
      {"inGameHintsPrice", &GS::inGameHintsPrice, price},
      // A win pays the price times this: bounded so that the reward stays a price.
      {"winRewardMultiplier", &GS::winRewardMultiplier, {0, 100}},
      {"initialCoinAmount", &GS::initialCoinAmount, price},
      {"livesPerLevel", &GS::livesPerLevel, {1, MAX_LIVES}},
      {"iAPCoinsOpt1Amount", &GS::iAPCoinsOpt1Amount, price},
      {"eventsEntryPrice", &GS::eventsEntryPrice, price},
      {"eventsRewardsEasyCoins", &GS::eventsRewardsEasyCoins, price},
      {"eventsRewardsMedCoins", &GS::eventsRewardsMedCoins, price},
      {"eventsRewardsHardCoins", &GS::eventsRewardsHardCoins, price},
      {"eventsRewardsEasyHints", &GS::eventsRewardsEasyHints, {0, MAX_HINT_REWARD}},
      {"eventsRewardsMedHints", &GS::eventsRewardsMedHints, {0, MAX_HINT_REWARD}},
      {"eventsRewardsHardHints", &GS::eventsRewardsHardHints, {0, MAX_HINT_REWARD}},
      {"watchAdsCoinsReward", &GS::watchAdsCoinsReward, price},
      {"watchAdsHintsReward", &GS::watchAdsHintsReward, {0, MAX_HINT_REWARD}},
      {"interstitialAdsIntervalTime", &GS::interstitialAdsIntervalTime, {0, MAX_INTERVAL_SECONDS}},
      // -1: the first coins are not granted yet.
      {"coins", &GS::coins, {-1, MAX_BALANCE}},
      {"hints", &GS::hints, count},
      {"dailyChallengesScore", &GS::dailyChallengesScore, count},
      {"completedSections", &GS::completedSections, count},
      {"flawlessCompletedSections", &GS::flawlessCompletedSections, count},
      {"completedPortraits", &GS::completedPortraits, count},
  };
  return fields;
}

// A field missing from the table gets the whole int range, which means no limit.
GameSettings::Range GameSettings::RangeOf(int GameSettings::*field) {
  for (const RangedField& f : RangedFields())
    if (f.field == field) return f.range;
  return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

// Puts each out-of-range number back to its default and returns the names of those it changed; an
// empty result means the record was fine. `source` only opens the warning text. A livesPerLevel of
// 0, for example, lies below its minimum of 1 and is replaced, while the other fields keep their
// values.
std::vector<std::string_view> GameSettings::ResetOutOfRange(GameSettings& record, std::string_view source) {
  // A freshly built record supplies the defaults, so they are written down in one place, the
  // member initialisers.
  static const GameSettings defaults;
  std::vector<std::string_view> reset;
  for (const RangedField& f : RangedFields()) {
    const int value = record.*f.field;
    if (f.range.Contains(value)) continue;
    record.*f.field = defaults.*f.field;
    reset.push_back(f.name);
    // The warning prints `value`, copied before the reset, because the field already holds the
    // default here.
    engine::Log::Warning(std::string(source) + " value of \"" + f.name + "\" is " + std::to_string(value) +
                         ", outside " + std::to_string(f.range.min) + " to " + std::to_string(f.range.max) +
                         "; it goes back to " + std::to_string(defaults.*f.field));
  }
  return reset;
}

// Loads the record on first use and returns the same object until ResetInstance. Without a usable
// stored record the factory passed to LoadObject supplies a default one.
GameSettings& GameSettings::instance() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<GameSettings>(
        Prefs::LoadObject<GameSettings>(PREFS_GAME_SETTINGS, [] { return GameSettings(); }, /*log=*/true));
    // A stored record with a value no game could have written (a negative
    // balance, a thousand lives) is damaged: its text is kept aside and the
    // value goes back to its default.
    if (!ResetOutOfRange(*slot, "Stored setting").empty()) {
      // The damaged text is copied before Save, which writes the repaired record under the same
      // key and would otherwise destroy it.
      Prefs::KeepAside(PREFS_GAME_SETTINGS, engine::KeyValueStore::Current().GetString(PREFS_GAME_SETTINGS));
      // Save calls instance() again. That does not recurse into loading, because the slot was
      // filled above before the check began.
      Save();
    }
  }
  return *slot;
}

// Drops only the copy in memory, so the next access loads from storage again. References taken
// from instance() earlier are dangling after this.
void GameSettings::ResetInstance() { Slot().reset(); }

// Writes the whole record under one key, not just the field that changed. When nothing is loaded
// yet, instance() loads it first.
void GameSettings::Save() { Prefs::SaveObject(PREFS_GAME_SETTINGS, instance()); }

// The plain accessors from here on follow one pattern: the getter reads the loaded record, and the
// setter names its field to Set by a pointer to member.
bool GameSettings::ConsentScreenEnabled() { return instance().consentScreenEnabled; }
void GameSettings::SetConsentScreenEnabled(bool value) { Set(&GameSettings::consentScreenEnabled, value); }
int GameSettings::GalleryPrice() { return instance().galleryPrice; }
void GameSettings::SetGalleryPrice(int value) { Set(&GameSettings::galleryPrice, value); }
int GameSettings::PriceGameEasy() { return instance().priceGameEasy; }
void GameSettings::SetPriceGameEasy(int value) { Set(&GameSettings::priceGameEasy, value); }
int GameSettings::PriceGameMedium() { return instance().priceGameMedium; }
void GameSettings::SetPriceGameMedium(int value) { Set(&GameSettings::priceGameMedium, value); }
int GameSettings::PriceGameHard() { return instance().priceGameHard; }
void GameSettings::SetPriceGameHard(int value) { Set(&GameSettings::priceGameHard, value); }
int GameSettings::InGameHintsPrice() { return instance().inGameHintsPrice; }
void GameSettings::SetInGameHintsPrice(int value) { Set(&GameSettings::inGameHintsPrice, value); }
int GameSettings::WinRewardMultiplier() { return instance().winRewardMultiplier; }
void GameSettings::SetWinRewardMultiplier(int value) { Set(&GameSettings::winRewardMultiplier, value); }
int GameSettings::InitialCoinAmount() { return instance().initialCoinAmount; }
void GameSettings::SetInitialCoinAmount(int value) { Set(&GameSettings::initialCoinAmount, value); }
int GameSettings::LivesPerLevel() { return instance().livesPerLevel; }
void GameSettings::SetLivesPerLevel(int value) { Set(&GameSettings::livesPerLevel, value); }
int GameSettings::IAPCoinsOpt1Amount() { return instance().iAPCoinsOpt1Amount; }
void GameSettings::SetIAPCoinsOpt1Amount(int value) { Set(&GameSettings::iAPCoinsOpt1Amount, value); }
int GameSettings::EventsEntryPrice() { return instance().eventsEntryPrice; }
void GameSettings::SetEventsEntryPrice(int value) { Set(&GameSettings::eventsEntryPrice, value); }
int GameSettings::EventsRewardsEasyCoins() { return instance().eventsRewardsEasyCoins; }
void GameSettings::SetEventsRewardsEasyCoins(int value) { Set(&GameSettings::eventsRewardsEasyCoins, value); }
int GameSettings::EventsRewardsMedCoins() { return instance().eventsRewardsMedCoins; }
void GameSettings::SetEventsRewardsMedCoins(int value) { Set(&GameSettings::eventsRewardsMedCoins, value); }
int GameSettings::EventsRewardsHardCoins() { return instance().eventsRewardsHardCoins; }
void GameSettings::SetEventsRewardsHardCoins(int value) { Set(&GameSettings::eventsRewardsHardCoins, value); }
int GameSettings::EventsRewardsEasyHints() { return instance().eventsRewardsEasyHints; }
void GameSettings::SetEventsRewardsEasyHints(int value) { Set(&GameSettings::eventsRewardsEasyHints, value); }
int GameSettings::EventsRewardsMedHints() { return instance().eventsRewardsMedHints; }
void GameSettings::SetEventsRewardsMedHints(int value) { Set(&GameSettings::eventsRewardsMedHints, value); }
int GameSettings::EventsRewardsHardHints() { return instance().eventsRewardsHardHints; }
void GameSettings::SetEventsRewardsHardHints(int value) { Set(&GameSettings::eventsRewardsHardHints, value); }
int GameSettings::WatchAdsCoinsReward() { return instance().watchAdsCoinsReward; }
void GameSettings::SetWatchAdsCoinsReward(int value) { Set(&GameSettings::watchAdsCoinsReward, value); }
int GameSettings::InterstitialAdsIntervalTime() { return instance().interstitialAdsIntervalTime; }
void GameSettings::SetInterstitialAdsIntervalTime(int value) { Set(&GameSettings::interstitialAdsIntervalTime, value); }

int GameSettings::Coins() { return instance().coins; }
void GameSettings::SetCoins(int value) {
  Set(&GameSettings::coins, value);
  // Raised after Set, so a handler that calls Coins() instead of using its argument does not read
  // the balance from before the change. It goes out on every call, even when the number stays the
  // same.
  onUpdateCoins.Raise(value);
}
int GameSettings::Hints() { return instance().hints; }
void GameSettings::SetHints(int value) {
  Set(&GameSettings::hints, value);
  // Same order as for coins: the field first, then the listeners.
  onUpdateHints.Raise(value);
}
// Covers months 0 to 63 only; later months are in laterTrophiesEarnedMasks, so TrophyEarned is the
// way to ask about any month.
int64_t GameSettings::TrophiesEarnedMask() { return instance().trophiesEarnedMask; }
void GameSettings::SetTrophiesEarnedMask(int64_t value) { Set(&GameSettings::trophiesEarnedMask, value); }
// A set bit here means the player has already seen that month's trophy, as TrophySeen and
// SetTrophySeen use it, not that the trophy is new.
int64_t GameSettings::NewTrophiesEarnedMask() { return instance().newTrophiesEarnedMask; }
void GameSettings::SetNewTrophiesEarnedMask(int64_t value) { Set(&GameSettings::newTrophiesEarnedMask, value); }
int GameSettings::DailyChallengesScore() { return instance().dailyChallengesScore; }
void GameSettings::SetDailyChallengesScore(int value) { Set(&GameSettings::dailyChallengesScore, value); }
bool GameSettings::SoundsOn() { return instance().soundsOn; }
void GameSettings::SetSoundsOn(bool value) {
  float volume = value ? 1.0f : 0.0f;
  // An installed hook replaces the direct volume change: it receives 1 or 0 and AudioListener is
  // left alone.
  if (auto& hook = VolumeHook()) {
    hook(volume);
  } else {
    engine::AudioListener::SetVolume(volume);
  }
  Set(&GameSettings::soundsOn, value);
}
bool GameSettings::HapticsOn() { return instance().hapticsOn; }
void GameSettings::SetHapticsOn(bool value) { Set(&GameSettings::hapticsOn, value); }
bool GameSettings::NotificationsOn() { return instance().notificationsOn; }
void GameSettings::SetNotificationsOn(bool value) { Set(&GameSettings::notificationsOn, value); }
bool GameSettings::SocialPlatformsOn() { return instance().socialPlatformsOn; }
void GameSettings::SetSocialPlatformsOn(bool value) {
  // Written directly instead of through Set so that the event comes between the change and Save.
  // Listeners already see the new value, and whatever they change in the record is included in the
  // same save.
  instance().socialPlatformsOn = value;
  onChangeSocialPlatforms.Raise(instance().socialPlatformsOn);
  Save();
}
int GameSettings::CompletedSections() { return instance().completedSections; }
void GameSettings::SetCompletedSections(int value) { Set(&GameSettings::completedSections, value); }
int GameSettings::FlawlessCompletedSections() { return instance().flawlessCompletedSections; }
void GameSettings::SetFlawlessCompletedSections(int value) { Set(&GameSettings::flawlessCompletedSections, value); }
int GameSettings::CompletedPortraits() { return instance().completedPortraits; }
void GameSettings::SetCompletedPortraits(int value) { Set(&GameSettings::completedPortraits, value); }

int GameSettings::TrophiesEarnedCount() {
  const GameSettings& s = instance();
  // std::popcount accepts unsigned types only, hence the casts. Two bits in the first mask and one
  // in a later mask count as 3 trophies.
  int count = std::popcount(static_cast<uint64_t>(s.trophiesEarnedMask));
  for (int64_t mask : s.laterTrophiesEarnedMasks) count += std::popcount(static_cast<uint64_t>(mask));
  return count;
}

// Reads a month's bit from a pair of stores: `first` holds months 0 to 63 and later[0] months 64
// to 127, with 64 more in each entry after that. A month outside 0 to MAX_TROPHY_MONTHS - 1 reads
// as not set.
bool GameSettings::MaskBit(int64_t first, const std::vector<int64_t>& later, int month) {
  if (month < 0 || month >= MAX_TROPHY_MONTHS) return false;
  if (month < 64) return (static_cast<uint64_t>(first) >> month & 1u) != 0;
  // Month 70 gives 70 / 64 - 1 = entry 0 and 70 % 64 = bit 6.
  const auto entry = static_cast<size_t>(month / 64 - 1);
  // The list grows only when a bit is set, so a missing entry means that none of its months is
  // marked.
  return entry < later.size() && (static_cast<uint64_t>(later[entry]) >> (month % 64) & 1u) != 0;
}

// True only when the bit changed from 0 to 1. A month out of range or already marked gives false
// and leaves both stores as they were, which lets the callers skip a needless save.
bool GameSettings::SetMaskBit(int64_t& first, std::vector<int64_t>& later, int month) {
  if (month < 0 || month >= MAX_TROPHY_MONTHS || MaskBit(first, later, month)) return false;
  int64_t* mask = &first;
  if (month >= 64) {
    const auto entry = static_cast<size_t>(month / 64 - 1);
    // New entries start at 0, so months skipped over stay unmarked. The pointer is taken after the
    // resize, which may move the elements.
    if (later.size() <= entry) later.resize(entry + 1, 0);
    mask = &later[entry];
  }
  *mask = static_cast<int64_t>(static_cast<uint64_t>(*mask) | uint64_t{1} << (month % 64));
  return true;
}

bool GameSettings::TrophyEarned(int month) {
  const GameSettings& s = instance();
  return MaskBit(s.trophiesEarnedMask, s.laterTrophiesEarnedMasks, month);
}

// True once per month, on the call that records the trophy, so the caller can tell a fresh award
// from a repeated check.
bool GameSettings::SetTrophyEarned(int month) {
  GameSettings& s = instance();
  if (!SetMaskBit(s.trophiesEarnedMask, s.laterTrophiesEarnedMasks, month)) return false;
  Save();
  return true;
}

bool GameSettings::TrophySeen(int month) {
  const GameSettings& s = instance();
  return MaskBit(s.newTrophiesEarnedMask, s.laterNewTrophiesEarnedMasks, month);
}

// Asking again for a month already seen writes nothing to storage.
void GameSettings::SetTrophySeen(int month) {
  GameSettings& s = instance();
  if (SetMaskBit(s.newTrophiesEarnedMask, s.laterNewTrophiesEarnedMasks, month)) Save();
}

// Does not touch the current volume: the hook is first used by the next SetSoundsOn. Passing an
// empty hook gives control back to AudioListener.
void GameSettings::SetMasterVolumeHook(MasterVolumeHook hook) { VolumeHook() = std::move(hook); }
