/*
 * Gives a coin reward once per calendar day. Start runs the DailyReward routine, which compares
 * the stored date text with today's, waits, pays out and then stores the new date.
 */
#include "economy/vip_manager.h"

#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "helpers/game_clock.h"
#include "ui/popup_screen.h"

VIPManager::LocalDate VIPManager::Today() {
  if (today) return today();
  const std::chrono::year_month_day date = GameClock::Today();
  return {static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(date.year())};
}

std::string VIPManager::GetTodayString() {
  // The date text form, hour:minute day month year, at midnight.
  const LocalDate date = Today();
  return "0:0 " + std::to_string(date.day) + " " + std::to_string(date.month) + " " + std::to_string(date.year);
}

bool VIPManager::IsFirstTimeOpen() {
  engine::KeyValueStore& store = engine::KeyValueStore::Current();
  // The texts are compared whole, so GetTodayString must keep its exact form: another form would
  // make a day already rewarded look new.
  return !store.HasKey(TODAY_PREFS) || store.GetString(TODAY_PREFS) != GetTodayString();
}

void VIPManager::UpdateFirstTimeOpen() {
  const std::string todayText = GetTodayString();
  engine::KeyValueStore::Current().SetString(TODAY_PREFS, todayText);
  engine::Log::Info(todayText);
}

void VIPManager::GiveDailyReward() {
  PopupScreen::Instantiate(rewardPopUp);
  CoinsManager::Add(GameSettings::IAPCoinsOpt1Amount());
  if (onVIP) onVIP();
}

void VIPManager::Start() { StartRoutine(DailyReward()); }

engine::Routine VIPManager::DailyReward() {
  if (!IsFirstTimeOpen()) co_return;
  co_await engine::Seconds{REWARD_DELAY};
  // The day is marked only after the reward, so a routine that ends during the wait leaves the
  // reward for the next start.
  GiveDailyReward();
  UpdateFirstTimeOpen();
}
