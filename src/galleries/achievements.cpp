/*
 * Keeps the fixed table that the other achievements code reads, and finds rows in it by name or by
 * service identifier. It also turns a row's counter into its present value by asking GameSettings.
 * AchievementsManager compares that value with the thresholds and passes on the ids of the rows
 * reached, while the screen builds its list from the same rows. The table never changes once
 * built, so pointers and references into it stay good for the whole run.
 */
#include "galleries/achievements.h"

#include "economy/game_settings.h"

const std::array<Achievement, Achievements::COUNT>& Achievements::All() {
  using C = AchievementCounter;
  // Rows of one counter must be in ascending threshold order, because AchievementsManager stops at
  // the first one out of reach: 30 completed sections unlock the rows for 10 and 25 and stop at
  // 50. The screen lists the rows in this order too. With fewer rows than COUNT this still
  // compiles and leaves empty ones at the end, so change both together.
  static const std::array<Achievement, COUNT> all = {{
      {"SectionsSolved10", "ach_sections_010", C::CompletedSections, 10, "achievement_1", "achievement_1_description"},
      {"SectionsSolved25", "ach_sections_025", C::CompletedSections, 25, "achievement_2", "achievement_2_description"},
      {"SectionsSolved50", "ach_sections_050", C::CompletedSections, 50, "achievement_3", "achievement_3_description"},
      {"SectionsSolved125", "ach_sections_125", C::CompletedSections, 125, "achievement_4", "achievement_4_description"},
      {"SectionsSolved250", "ach_sections_250", C::CompletedSections, 250, "achievement_5", "achievement_5_description"},
      {"SectionsSolved450", "ach_sections_450", C::CompletedSections, 450, "achievement_6", "achievement_6_description"},
      {"FlawlessSections10", "ach_flawless_010", C::FlawlessCompletedSections, 10, "achievement_7",
       "achievement_7_description"},
      {"FlawlessSections25", "ach_flawless_025", C::FlawlessCompletedSections, 25, "achievement_8",
       "achievement_8_description"},
      {"FlawlessSections50", "ach_flawless_050", C::FlawlessCompletedSections, 50, "achievement_9",
       "achievement_9_description"},
      {"PaintingsCompleted5", "ach_painting_005", C::CompletedPortraits, 5, "achievement_10",
       "achievement_10_description"},
      {"PaintingsCompleted10", "ach_painting_010", C::CompletedPortraits, 10, "achievement_11",
       "achievement_11_description"},
      {"PaintingsCompleted25", "ach_painting_025", C::CompletedPortraits, 25, "achievement_12",
       "achievement_12_description"},
      {"PaintingsCompleted50", "ach_painting_050", C::CompletedPortraits, 50, "achievement_13",
       "achievement_13_description"},
      {"PaintingsCompleted100", "ach_painting_100", C::CompletedPortraits, 100, "achievement_14",
       "achievement_14_description"},
      {"DailyStars5", "ach_dailystar_05", C::DailyChallengesScore, 5, "achievement_15", "achievement_15_description"},
      {"DailyStars10", "ach_dailystar_10", C::DailyChallengesScore, 10, "achievement_16", "achievement_16_description"},
      {"DailyStars25", "ach_dailystar_25", C::DailyChallengesScore, 25, "achievement_17", "achievement_17_description"},
      {"DailyStars50", "ach_dailystar_50", C::DailyChallengesScore, 50, "achievement_18", "achievement_18_description"},
      {"TrophiesWon1", "ach_trophies_001", C::TrophiesEarnedCount, 1, "achievement_19", "achievement_19_description"},
      {"TrophiesWon5", "ach_trophies_005", C::TrophiesEarnedCount, 5, "achievement_20", "achievement_20_description"},
      {"TrophiesWon10", "ach_trophies_010", C::TrophiesEarnedCount, 10, "achievement_21", "achievement_21_description"},
      // The daily coin reward: the table had no text for it, so its ids are its own.
      {"DailyRewardReceived", "ach_dailyreward1", C::None, 1, "achievement_daily_reward",
       "achievement_daily_reward_description"},
  }};
  return all;
}

// The match is exact, case included. An unknown name gives null, so callers test the result before
// using it.
const Achievement* Achievements::ByName(std::string_view name) {
  for (const Achievement& a : All())
    if (a.name == name) return &a;
  return nullptr;
}

// Doubles as the test of whether an id belongs to this game: the local service refuses reports and
// drops stored entries for which this gives null.
const Achievement* Achievements::ById(std::string_view id) {
  for (const Achievement& a : All())
    if (a.id == id) return &a;
  return nullptr;
}

// Nothing is cached here, so a check made before its counter is updated works with the old value.
std::optional<int> Achievements::CounterValue(AchievementCounter counter) {
  switch (counter) {
    // No value is not the same as zero: the manager's check ends at once and the screen shows no
    // progress for the row.
    case AchievementCounter::None: return std::nullopt;
    case AchievementCounter::CompletedSections: return GameSettings::CompletedSections();
    case AchievementCounter::FlawlessCompletedSections: return GameSettings::FlawlessCompletedSections();
    case AchievementCounter::CompletedPortraits: return GameSettings::CompletedPortraits();
    case AchievementCounter::DailyChallengesScore: return GameSettings::DailyChallengesScore();
    case AchievementCounter::TrophiesEarnedCount: return GameSettings::TrophiesEarnedCount();
  }
  // Reached only by a number outside the enum, which is treated like None.
  return std::nullopt;
}
