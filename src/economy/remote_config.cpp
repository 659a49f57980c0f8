/*
 * Passes the tuning integers through the remote configuration and back into GameSettings. Init
 * hooks GetConfigData to the load event, and each run first hands over the present values as
 * defaults, then reads every key, checks type and range, and writes the field directly. A refused
 * value costs only its own key. The initial coin grant and the save come last, so both see the
 * accepted values.
 */
#include "economy/remote_config.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "services/remote_config_manager.h"

namespace {

using GS = GameSettings;

// GetConfigData walks this table twice, once to hand over defaults and once to read. The size must
// match the rows: a missing row would leave an entry with null pointers, and its getter would
// still be called.
const std::array<RemoteConfig::IntKey, 19> kIntKeys{{
    {"gallery_price", &GS::galleryPrice, &GS::GalleryPrice},
    {"price_gameEasy", &GS::priceGameEasy, &GS::PriceGameEasy},
    {"price_game_medium", &GS::priceGameMedium, &GS::PriceGameMedium},
    {"price_game_hard", &GS::priceGameHard, &GS::PriceGameHard},
    {"in_game_hints_price", &GS::inGameHintsPrice, &GS::InGameHintsPrice},
    {"win_reward_multiplier", &GS::winRewardMultiplier, &GS::WinRewardMultiplier},
    {"initial_coin_amount", &GS::initialCoinAmount, &GS::InitialCoinAmount},
    {"lives_per_level", &GS::livesPerLevel, &GS::LivesPerLevel},
    {"IAP_coins_opt1_amount", &GS::iAPCoinsOpt1Amount, &GS::IAPCoinsOpt1Amount},
    {"IAP_events_Entry_Price", &GS::eventsEntryPrice, &GS::EventsEntryPrice},
    {"IAP_events_Rewards_Easy_Coins", &GS::eventsRewardsEasyCoins, &GS::EventsRewardsEasyCoins},
    {"IAP_events_Rewards_Med_Coins", &GS::eventsRewardsMedCoins, &GS::EventsRewardsMedCoins},
    {"IAP_events_Rewards_Hard_Coins", &GS::eventsRewardsHardCoins, &GS::EventsRewardsHardCoins},
    {"IAP_events_Rewards_Easy_Hints", &GS::eventsRewardsEasyHints, &GS::EventsRewardsEasyHints},
    {"IAP_events_Rewards_Med_Hints", &GS::eventsRewardsMedHints, &GS::EventsRewardsMedHints},
    {"IAP_events_Rewards_Hard_Hints", &GS::eventsRewardsHardHints, &GS::EventsRewardsHardHints},
    {"watch_ads_coins_reward", &GS::watchAdsCoinsReward, &GS::WatchAdsCoinsReward},
    {"watch_ads_hints_reward", &GS::watchAdsHintsReward, &GS::WatchAdsHintsReward},
    {"interstitial_interval_time", &GS::interstitialAdsIntervalTime, &GS::InterstitialAdsIntervalTime},
}};

bool hooked = false;

void WrongType(std::string_view key, std::string_view expected) {
  engine::Log::Warning("Remote config value \"" + std::string(key) + "\" is not " + std::string(expected) +
                       "; the setting keeps its value");
}

}  // namespace

std::span<const RemoteConfig::IntKey> RemoteConfig::IntKeys() { return kIntKeys; }

void RemoteConfig::Init() {
  // A second handler would run the whole copy and save twice for each load.
  if (hooked) return;
  hooked = true;
  RemoteConfigManager::OnConfigLoaded().Add([] { GetConfigData(); });
}

void RemoteConfig::GetConfigData() {
  GameSettings& settings = GameSettings::instance();

  // Defaults are what the game holds now, so a key the remote does not define
  // reads back unchanged.
  RemoteConfigManager::Json defaults = RemoteConfigManager::Json::object();
  for (const IntKey& k : kIntKeys) defaults[std::string(k.key)] = k.current();
  // Unlike the integers, this default is a constant and not the setting's present value.
  defaults[std::string(PRIVACY_SCREEN_ENABLED)] = false;
  RemoteConfigManager::SetDefaults(defaults);

  // Straight into the fields: no save, no event, until the end.
  for (const IntKey& k : kIntKeys) {
    // Empty when the value is not an integer; the loop then goes on with the next key.
    auto value = RemoteConfigManager::GetValue(k.key).LongValue();
    if (!value) {
      WrongType(k.key, "an integer");
      continue;
    }
    // Checked before the cut to 32 bits, so that no wrapped value slips in.
    const GameSettings::Range range = GameSettings::RangeOf(k.field);
    // For example, 4294967301 would become 5 in 32 bits and could pass as a valid price.
    if (!range.Contains(*value)) {
      engine::Log::Warning("Remote config value \"" + std::string(k.key) + "\" = " + std::to_string(*value) +
                           " is outside " + std::to_string(range.min) + " to " + std::to_string(range.max) +
                           "; the setting keeps " + std::to_string(settings.*k.field));
      continue;
    }
    // Whole numbers are cut to 32 bits.
    settings.*k.field = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*value)));
  }
  if (auto value = RemoteConfigManager::GetValue(PRIVACY_SCREEN_ENABLED).BooleanValue()) {
    settings.consentScreenEnabled = *value;
  } else {
    WrongType(PRIVACY_SCREEN_ENABLED, "a boolean");
  }

  // Only -1 means "never granted": a balance spent down to 0 gets nothing.
  if (GameSettings::Coins() == -1) GameSettings::SetCoins(GameSettings::InitialCoinAmount());
  // Reached even when some values were refused, so the accepted ones are still stored.
  GameSettings::Save();
  engine::Log::Info("Settings loaded from remote config");
}
