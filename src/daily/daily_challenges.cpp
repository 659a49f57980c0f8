/*
 * Maps dates to month indexes and keeps the stars of a month packed into one integer in the
 * key-value store, while trophies go to GameSettings by month index. A win enters through
 * EarnedStar, which loads the month, sets the day, checks for the trophy and then saves. The
 * storage key uses the real year and month, but the trophy index is clamped at 0.
 */
#include "daily/daily_challenges.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "economy/game_settings.h"
#include "engine/key_value_store.h"
#include "helpers/game_debug.h"

int DailyChallenges::DaysInMonth(DateTime date) {
  // The calendar's own last day covers leap years: February 2024 gives 29.
  const std::chrono::year_month_day_last last{date.year() / date.month() / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

DailyChallenges::DateTime DailyChallenges::MonthAt(int index) {
  const std::chrono::year_month start = STARTDATE.year() / STARTDATE.month();
  // Month arithmetic carries into the year: index 14 gives March 2021.
  const std::chrono::year_month month = start + std::chrono::months{index};
  return month / std::chrono::day{1};
}

int DailyChallenges::WeekDay(DateTime date) {
  return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
}

std::string DailyChallenges::GenerateSaveCode(DateTime month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(month.year()), static_cast<unsigned>(month.month()));
  return text;
}

int DailyChallenges::GetMonthsFromStartDate(DateTime month) {
  // The inverse of MonthAt, so the 2020 here has to agree with STARTDATE. March 2021 gives 1 * 12
  // + 2 = 14; December 2019 gives -1.
  return (static_cast<int>(month.year()) - 2020) * 12 + (static_cast<int>(static_cast<unsigned>(month.month())) - 1);
}

// Dates before 2020 all fall on index 0 and so share January 2020's trophy bit.
int DailyChallenges::MonthFromStart(DateTime month) { return std::max(0, GetMonthsFromStartDate(month)); }

const DailyChallenges::StarData& DailyChallenges::RetrieveStarsDataForMonth(DateTime month) {
  // Read as unsigned so that day 31, the sign bit, shifts down like the others. A month never
  // saved reads as 0, no stars.
  const auto bits = static_cast<uint32_t>(engine::KeyValueStore::Current().GetInt(GenerateSaveCode(month), 0));
  for (int d = 1; d < MaxMonthLength; ++d) StarDataArray[static_cast<size_t>(d)] = ((bits >> d) & 1u) != 0;
  return StarDataArray;
}

void DailyChallenges::SaveStarsDataForMonth(DateTime month, std::span<const bool> stars) {
  if (stars.size() != static_cast<size_t>(MaxMonthLength)) {
    GameDebug::LogError("Unlocked array is not of correct size. Please make sure they are of size = 31.");
    return;
  }
  uint32_t bits = 0;
  // Slot i becomes bit i: stars on days 1 and 3 store 2 + 8 = 10.
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) bits |= 1u << i;
  auto& store = engine::KeyValueStore::Current();
  // Day 31 is the sign bit.
  store.SetInt(GenerateSaveCode(month), static_cast<int32_t>(bits));
  store.Save();
}

void DailyChallenges::EarnedStar(DateTime date, bool& wonStar, bool& wonTrophy) {
  wonStar = false;
  wonTrophy = false;
  if (date < STARTDATE || !date.ok()) {
    // No calendar day was chosen: there is no month to store a star in.
    GameDebug::LogWarning("A daily win without a calendar day earns no star");
    return;
  }
  // A copy, because the array returned is shared and the new star must not be written into it.
  StarData stars = RetrieveStarsDataForMonth(date);
  const auto day = static_cast<size_t>(static_cast<unsigned>(date.day()));
  if (day < 1 || day >= stars.size() || stars[day]) return;  // a replayed day earns nothing
  stars[day] = true;
  wonStar = true;
  // The check gets the local copy, as the store does not hold today's star until the save below.
  wonTrophy = CheckIfWonTrophy(date, stars);
  SaveStarsDataForMonth(date, stars);
}

bool DailyChallenges::CheckIfWonTrophy(DateTime date, const StarData& starsData) {
  // Stops at the month's real length, so slots 29 to 31 don't hold back the trophy of a 28-day
  // February.
  const int days = DaysInMonth(date);
  for (int d = 1; d <= days; ++d)
    if (!starsData[static_cast<size_t>(d)]) return false;
  // A full month whose trophy was already won gives false here, so it is not reported as new
  // again.
  return EarnedTrophie(date);
}

void DailyChallenges::CheckIfWonTrophy(DateTime month) { CheckIfWonTrophy(month, RetrieveStarsDataForMonth(month)); }

bool DailyChallenges::EarnedTrophie(DateTime date) { return GameSettings::SetTrophyEarned(MonthFromStart(date)); }

bool DailyChallenges::HasWonTrophyForMonth(DateTime month) { return GameSettings::TrophyEarned(MonthFromStart(month)); }

bool DailyChallenges::IsNewTrophy(DateTime date) { return !GameSettings::TrophySeen(MonthFromStart(date)); }

void DailyChallenges::SetNewTrophy(DateTime date, bool setNew) {
  if (!setNew) GameSettings::SetTrophySeen(MonthFromStart(date));
}

void DailyChallenges::DeleteAugust2020Stars() {
  engine::KeyValueStore::Current().DeleteKey(GenerateSaveCode(DateTime{std::chrono::year{2020}, std::chrono::August,
                                                                       std::chrono::day{1}}));
}
