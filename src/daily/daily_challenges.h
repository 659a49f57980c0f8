#pragma once
// Stars of the daily challenges: one stored integer per month (bit d set when
// day d earned its star) and a trophy bit per month in the settings record.
// For now the part the level play controller needs when a daily puzzle is
// won; the calendar screens build on the same operations.
#include <array>
#include <chrono>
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
  static int GetMonthsFromStartDate(DateTime month);
  static int MonthFromStart(DateTime month);
  // Shared, overwritten by the next call.
  static const StarData& RetrieveStarsDataForMonth(DateTime month);
  static void SaveStarsDataForMonth(DateTime month, const StarData& stars);
  // A first win of the day earns its star; the star that completes the month
  // earns the month's trophy when it was not won before.
  static void EarnedStar(DateTime date, bool& wonStar, bool& wonTrophy);
  static bool CheckIfWonTrophy(DateTime date, const StarData& starsData);
  // Sets the month's trophy bit; true when it was not set before.
  static bool EarnedTrophie(DateTime date);
  static bool HasWonTrophyForMonth(DateTime month);

 private:
  inline static StarData StarDataArray{};
};
