#include "daily/daily_challenges.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "economy/game_settings.h"
#include "engine/key_value_store.h"

namespace {
int DaysInMonth(DailyChallenges::DateTime date) {
  const std::chrono::year_month_day_last last{date.year() / date.month() / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}
}  // namespace

std::string DailyChallenges::GenerateSaveCode(DateTime month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(month.year()), static_cast<unsigned>(month.month()));
  return text;
}

int DailyChallenges::GetMonthsFromStartDate(DateTime month) {
  return (static_cast<int>(month.year()) - 2020) * 12 + (static_cast<int>(static_cast<unsigned>(month.month())) - 1);
}

int DailyChallenges::MonthFromStart(DateTime month) { return std::max(0, GetMonthsFromStartDate(month)); }

const DailyChallenges::StarData& DailyChallenges::RetrieveStarsDataForMonth(DateTime month) {
  const auto bits = static_cast<uint32_t>(engine::KeyValueStore::Current().GetInt(GenerateSaveCode(month), 0));
  for (int d = 1; d < MaxMonthLength; ++d) StarDataArray[static_cast<size_t>(d)] = ((bits >> d) & 1u) != 0;
  return StarDataArray;
}

void DailyChallenges::SaveStarsDataForMonth(DateTime month, const StarData& stars) {
  uint32_t bits = 0;
  for (int i = 0; i < MaxMonthLength; ++i)
    if (stars[static_cast<size_t>(i)]) bits |= 1u << i;
  auto& store = engine::KeyValueStore::Current();
  store.SetInt(GenerateSaveCode(month), static_cast<int32_t>(bits));
  store.Save();
}

void DailyChallenges::EarnedStar(DateTime date, bool& wonStar, bool& wonTrophy) {
  wonStar = false;
  wonTrophy = false;
  StarData stars = RetrieveStarsDataForMonth(date);
  const auto day = static_cast<size_t>(static_cast<unsigned>(date.day()));
  if (day >= stars.size() || stars[day]) return;  // a replayed day earns nothing
  stars[day] = true;
  wonStar = true;
  wonTrophy = CheckIfWonTrophy(date, stars);
  SaveStarsDataForMonth(date, stars);
}

bool DailyChallenges::CheckIfWonTrophy(DateTime date, const StarData& starsData) {
  const int days = DaysInMonth(date);
  for (int d = 1; d <= days; ++d)
    if (!starsData[static_cast<size_t>(d)]) return false;
  return EarnedTrophie(date);
}

bool DailyChallenges::EarnedTrophie(DateTime date) {
  const int64_t bit = int64_t{1} << std::min(63, MonthFromStart(date));
  const int64_t mask = GameSettings::TrophiesEarnedMask();
  if (mask & bit) return false;
  GameSettings::SetTrophiesEarnedMask(mask | bit);
  return true;
}

bool DailyChallenges::HasWonTrophyForMonth(DateTime month) {
  const int64_t bit = int64_t{1} << std::min(63, MonthFromStart(month));
  return (GameSettings::TrophiesEarnedMask() & bit) != 0;
}
