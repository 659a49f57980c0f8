#pragma once
// Stars of the daily challenges: one stored integer per month (bit d set when
// day d earned its star) and a trophy bit per month in the settings record.
// Months are counted from January 2020 (month 0).
#include <array>
#include <chrono>
#include <span>
#include <string>

class DailyChallenges {
 public:
  using DateTime = std::chrono::year_month_day;
  // Slots 1 to 31 are the days; slot 0 carries none.
  static constexpr int MaxMonthLength = 32;
  using StarData = std::array<bool, MaxMonthLength>;

  // First day of the calendar, month 0.
  static constexpr DateTime STARTDATE{std::chrono::year{2020}, std::chrono::January, std::chrono::day{1}};

  // "2021-03": the month's storage key.
  static std::string GenerateSaveCode(DateTime month);
  // Negative before 2020.
  static int GetMonthsFromStartDate(DateTime month);
  static int MonthFromStart(DateTime month);
  // Shared, overwritten by the next call.
  static const StarData& RetrieveStarsDataForMonth(DateTime month);
  // Refuses (logs) an array that is not MaxMonthLength long; stores and flushes.
  static void SaveStarsDataForMonth(DateTime month, std::span<const bool> stars);
  // A first win of the day earns its star; the star that completes the month
  // earns the month's trophy when it was not won before.
  static void EarnedStar(DateTime date, bool& wonStar, bool& wonTrophy);
  static bool CheckIfWonTrophy(DateTime date, const StarData& starsData);
  // Awards the trophy of a month whose every day has its star.
  static void CheckIfWonTrophy(DateTime month);
  // Sets the month's trophy bit; true when it was not set before.
  static bool EarnedTrophie(DateTime date);
  static bool HasWonTrophyForMonth(DateTime month);
  // Not yet seen on the trophy screen.
  static bool IsNewTrophy(DateTime date);
  // With setNew false the trophy counts as seen; true changes nothing.
  static void SetNewTrophy(DateTime date, bool setNew);

  // Developer command: forgets the stars of August 2020.
  static void DeleteAugust2020Stars();

  static int DaysInMonth(DateTime date);
  static DateTime FirstOfMonth(DateTime date) { return date.year() / date.month() / std::chrono::day{1}; }
  // The first day of month index `index` (0 is January 2020).
  static DateTime MonthAt(int index);
  // Sunday 0 to Saturday 6.
  static int WeekDay(DateTime date);

 private:
  inline static StarData StarDataArray{};
};
