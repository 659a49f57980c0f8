// The month data of the daily challenges: month numbering and keys, star
// bits (day 31 in the sign bit), stars earned once, trophies for complete
// months only, trophy bits past month 63, the date value and the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "daily/daily_challenges.h"
#include "daily/date.h"
#include "economy/fresh_store.h"
#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "helpers/game_clock.h"

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using DateTime = DailyChallenges::DateTime;

// The chrono types store whatever they are given, so nothing here rejects a day that does not
// exist. Callers have to pass real calendar dates.
DateTime D(int y, unsigned m, unsigned d) { return DateTime{year{y}, month{m}, day{d}}; }

class DailyChallengesTest : public FreshStoreTest {
 protected:
  // The fixed date is set through static calls and would outlive the test. Clearing it here,
  // before the base class tears down, covers a test that leaves early as well.
  void TearDown() override {
    GameClock::Reset();
    FreshStoreTest::TearDown();
  }
  // Stars every day of the month but `except` (0: none left out).
  static void StarMonth(DateTime month, int except = 0) {
    DailyChallenges::StarData stars{};
    // Slots are indexed by the day number itself, so slot 0 belongs to no day and keeps the false
    // it got from the braces. With `except` at 0 the comparison holds for every d from 1 up, which
    // stars the whole month.
    for (int d = 1; d <= DailyChallenges::DaysInMonth(month); ++d) stars[static_cast<size_t>(d)] = d != except;
    DailyChallenges::SaveStarsDataForMonth(month, stars);
  }
};

// The index counts months from January 2020: March 2021 is 12 + 2 = 14, April 2025 is 60 + 3 = 63.
// December 2019 shows the difference between the two functions: GetMonthsFromStartDate goes down
// to -1, while MonthFromStart stops at 0.
TEST_F(DailyChallengesTest, MonthIndexAndKey) {
  struct Case {
    DateTime date;
    int index;
    int fromStart;
    const char* key;
  } cases[] = {
      {D(2020, 1, 1), 0, 0, "2020-01"},     {D(2021, 3, 10), 14, 14, "2021-03"},
      {D(2019, 12, 31), -1, 0, "2019-12"},  {D(2025, 4, 30), 63, 63, "2025-04"},
      {D(2026, 12, 24), 83, 83, "2026-12"}, {D(2030, 12, 1), 131, 131, "2030-12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyChallenges::GetMonthsFromStartDate(c.date), c.index) << c.key;
    EXPECT_EQ(DailyChallenges::MonthFromStart(c.date), c.fromStart) << c.key;
    EXPECT_EQ(DailyChallenges::GenerateSaveCode(c.date), c.key);
    // MonthAt returns the first day of a month, so 24 December 2026 has to be cut down to 1
    // December before comparing. The row with index -1 is left out of the way back.
    if (c.index >= 0) {
      EXPECT_EQ(DailyChallenges::MonthAt(c.index), DailyChallenges::FirstOfMonth(c.date)) << c.key;
    }
  }
}

// February covers the century rule: 2000 divides by 400 and has 29 days, 2100 divides only by 100
// and has 28. The weekday is also the number of blank cells before day 1 in a grid that starts on
// Sunday.
TEST_F(DailyChallengesTest, DaysAndFirstWeekdays) {
  struct Case {
    DateTime month;
    int days;
    int weekday;  // Sunday 0
  } cases[] = {
      {D(2020, 1, 1), 31, 3},  // a Wednesday: three blanks before it
      {D(2020, 2, 1), 29, 6},  {D(2021, 2, 1), 28, 1}, {D(2100, 2, 1), 28, 1},
      {D(2000, 2, 1), 29, 2},  {D(2021, 4, 1), 30, 4}, {D(2026, 12, 1), 31, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyChallenges::DaysInMonth(c.month), c.days) << DailyChallenges::GenerateSaveCode(c.month);
    EXPECT_EQ(DailyChallenges::WeekDay(c.month), c.weekday) << DailyChallenges::GenerateSaveCode(c.month);
  }
}

TEST_F(DailyChallengesTest, StarBitsAreStoredPerMonthWithDay31InTheSignBit) {
  struct Case {
    DateTime date;
    int stored;
  } cases[] = {
      {D(2021, 3, 5), 1 << 5},
      {D(2021, 1, 1), 1 << 1},
      {D(2021, 1, 31), static_cast<int>(0x80000000u)},
  };
  for (const Case& c : cases) {
    // Two rows share the key 2021-01. Without an empty store for each row, the bit of day 1 would
    // still be set beside that of day 31 and the exact comparison would fail.
    Clear();
    bool star = false, trophy = false;
    DailyChallenges::EarnedStar(c.date, star, trophy);
    EXPECT_TRUE(star);
    EXPECT_FALSE(trophy);
    const std::string key = DailyChallenges::GenerateSaveCode(c.date);
    EXPECT_EQ(Store().GetInt(key, 0), c.stored) << key;
    const auto& stars = DailyChallenges::RetrieveStarsDataForMonth(c.date);
    // Every slot is compared, not just the starred one, so a shift that is off by one or a sign
    // bit smeared over other days would show up.
    for (int d = 1; d < DailyChallenges::MaxMonthLength; ++d)
      EXPECT_EQ(stars[static_cast<size_t>(d)], d == static_cast<int>(static_cast<unsigned>(c.date.day()))) << key << " " << d;
  }
  // This reads what the last row left behind, so the 31 January case has to stay at the end of the
  // table.
  EXPECT_LT(Store().GetInt("2021-01", 0), 0) << "day 31 makes the stored integer negative";
}

TEST_F(DailyChallengesTest, AStarIsEarnedOnceAndOtherMonthsStayUntouched) {
  bool star = false, trophy = false;
  DailyChallenges::EarnedStar(D(2021, 3, 5), star, trophy);
  ASSERT_TRUE(star);
  // `star` is still true from the first call. The second call must write false into it, not merely
  // leave it alone, for the next check to hold.
  DailyChallenges::EarnedStar(D(2021, 3, 5), star, trophy);
  EXPECT_FALSE(star);
  EXPECT_FALSE(trophy);
  EXPECT_EQ(Store().GetInt("2021-03", 0), 1 << 5);
  EXPECT_FALSE(Store().HasKey("2021-04"));
  EXPECT_FALSE(Store().HasKey("2020-03"));
}

TEST_F(DailyChallengesTest, TheStarThatCompletesAMonthWinsItsTrophyOnce) {
  struct Case {
    DateTime month;
    int lastDay;
  } cases[] = {{D(2021, 1, 1), 31}, {D(2021, 4, 1), 30}, {D(2020, 2, 1), 29}, {D(2021, 2, 1), 28}};
  for (const Case& c : cases) {
    Clear();
    const std::string key = DailyChallenges::GenerateSaveCode(c.month);
    // Saving the array directly stores the stars without going through EarnedStar, so no trophy is
    // awarded on the way. For February 2021 this leaves 27 stars, and day 28 is the one that
    // completes the month.
    StarMonth(c.month, c.lastDay);
    EXPECT_FALSE(DailyChallenges::HasWonTrophyForMonth(c.month)) << key << ": one day short";
    DailyChallenges::CheckIfWonTrophy(c.month);
    EXPECT_FALSE(DailyChallenges::HasWonTrophyForMonth(c.month)) << key;
    bool star = false, trophy = false;
    // The last star goes through EarnedStar, which reports the star and the trophy separately and
    // records the trophy in the same call.
    DailyChallenges::EarnedStar(c.month.year() / c.month.month() / day{static_cast<unsigned>(c.lastDay)}, star, trophy);
    EXPECT_TRUE(star) << key;
    EXPECT_TRUE(trophy) << key;
    EXPECT_TRUE(DailyChallenges::HasWonTrophyForMonth(c.month)) << key;
    EXPECT_FALSE(DailyChallenges::EarnedTrophie(c.month)) << key << ": already won";
  }
}

TEST_F(DailyChallengesTest, ThirtyOfThirtyOneDaysWinNothingAndACompleteMonthIsAwardedWhenLookedAt) {
  const DateTime march = D(2021, 3, 1);
  StarMonth(march, 17);
  DailyChallenges::CheckIfWonTrophy(march);
  EXPECT_FALSE(DailyChallenges::HasWonTrophyForMonth(march));
  // The complete month is again written past EarnedStar, so it is the CheckIfWonTrophy call below
  // that grants the trophy.
  StarMonth(march);
  DailyChallenges::CheckIfWonTrophy(march);
  EXPECT_TRUE(DailyChallenges::HasWonTrophyForMonth(march));
  // March 2021 is month 14, hence bit 14. The exact comparison also proves that no other month's
  // bit was set.
  EXPECT_EQ(GameSettings::TrophiesEarnedMask(), int64_t{1} << 14);
}

TEST_F(DailyChallengesTest, AStarArrayOfTheWrongSizeIsRefused) {
  engine::Log::Capture log;
  const bool shortArray[31] = {};
  // Days index the array directly, so 31 slots end at day 30. The refusal comes before any write:
  // the month's key stays absent instead of being stored as 0.
  DailyChallenges::SaveStarsDataForMonth(D(2021, 3, 1), std::span<const bool>(shortArray, 31));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Unlocked array is not of correct size. Please make sure they are of size = 31."));
  EXPECT_FALSE(Store().HasKey("2021-03"));
}

// Months 0 to 63 share the first mask, later ones go into a list of 64-bit masks. The five months
// are 63, 64, 83, 131 and 132, which puts them on both sides of each boundary: 64 - 64 = 0 is bit
// 0 of the first later mask, 131 - 128 = 3 is bit 3 of the second.
TEST_F(DailyChallengesTest, TrophiesPastMonth63AreStoredAndReadBack) {
  const DateTime months[] = {D(2025, 4, 1), D(2025, 5, 1), D(2026, 12, 1), D(2030, 12, 1), D(2031, 1, 1)};
  for (const DateTime& m : months) {
    EXPECT_FALSE(DailyChallenges::HasWonTrophyForMonth(m));
    EXPECT_TRUE(DailyChallenges::EarnedTrophie(m));
    EXPECT_TRUE(DailyChallenges::IsNewTrophy(m));
    DailyChallenges::SetNewTrophy(m, true);
    EXPECT_TRUE(DailyChallenges::IsNewTrophy(m)) << "true leaves it new";
  }
  DailyChallenges::SetNewTrophy(D(2026, 12, 1), false);
  // May 2025 is bit 0 of the first later mask, December 2026 bit 19; December
  // 2030 and January 2031 are bits 3 and 4 of the second.
  // Month 63 stays in the sign bit of the old mask; nothing else leaks into it.
  EXPECT_EQ(GameSettings::TrophiesEarnedMask(), INT64_MIN);
  // A set bit in the new-trophy masks means the trophy has been seen, so a fresh trophy needs no
  // write. Only December 2026 was marked as seen, and its bit lies in a later mask, which leaves
  // this one at 0.
  EXPECT_EQ(GameSettings::NewTrophiesEarnedMask(), 0);
  EXPECT_EQ(GameSettings::TrophiesEarnedCount(), 5);

  // A new run reads the stored record back.
  GameSettings::ResetInstance();
  for (const DateTime& m : months) EXPECT_TRUE(DailyChallenges::HasWonTrophyForMonth(m));
  EXPECT_FALSE(DailyChallenges::HasWonTrophyForMonth(D(2026, 11, 1)));
  EXPECT_FALSE(DailyChallenges::IsNewTrophy(D(2026, 12, 1)));
  EXPECT_TRUE(DailyChallenges::IsNewTrophy(D(2030, 12, 1)));
  const std::string text = Store().GetString("game-settings");
  // Bits 0 and 19 give 1 + 524288 = 524289, bits 3 and 4 give 8 + 16 = 24. The seen list holds
  // just bit 19, 524288, and has no second entry because nothing was marked there.
  EXPECT_NE(text.find(R"("laterTrophiesEarnedMasks":[524289,24])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("laterNewTrophiesEarnedMasks":[524288])"), std::string::npos) << text;
}

// The earned mask is the sign bit plus 16385, that is bits 63, 14 and 0. The record has no later
// lists, so May 2025, month 64, must read as not won. The second mask holds bit 63 alone, which
// makes April 2025 seen and leaves March 2021 new.
TEST_F(DailyChallengesTest, ARecordWrittenBeforeTheLaterMonthsKeepsItsFirst64Months) {
  // Trophies of January 2020, March 2021 and April 2025 (month 63), the last seen.
  Store().SetString("game-settings", R"({"coins":10,"trophiesEarnedMask":-9223372036854759423,)"
                                     R"("newTrophiesEarnedMask":-9223372036854775808})");
  EXPECT_TRUE(DailyChallenges::HasWonTrophyForMonth(D(2020, 1, 1)));
  EXPECT_TRUE(DailyChallenges::HasWonTrophyForMonth(D(2021, 3, 1)));
  EXPECT_TRUE(DailyChallenges::HasWonTrophyForMonth(D(2025, 4, 1)));
  EXPECT_FALSE(DailyChallenges::HasWonTrophyForMonth(D(2025, 5, 1)));
  EXPECT_FALSE(DailyChallenges::IsNewTrophy(D(2025, 4, 1)));
  EXPECT_TRUE(DailyChallenges::IsNewTrophy(D(2021, 3, 1)));
  EXPECT_EQ(GameSettings::TrophiesEarnedCount(), 3);
  EXPECT_EQ(GameSettings::Coins(), 10);
}

TEST_F(DailyChallengesTest, MonthsWithoutABitReadFalseAndSetNothing) {
  EXPECT_FALSE(GameSettings::SetTrophyEarned(-1));
  EXPECT_FALSE(GameSettings::SetTrophyEarned(GameSettings::MAX_TROPHY_MONTHS));
  EXPECT_FALSE(GameSettings::TrophyEarned(GameSettings::MAX_TROPHY_MONTHS));
  // A rejected index must not cause a save, so the record does not even come into being. The
  // highest index that works is MAX_TROPHY_MONTHS - 1.
  EXPECT_FALSE(Store().HasKey("game-settings"));
  EXPECT_TRUE(GameSettings::SetTrophyEarned(GameSettings::MAX_TROPHY_MONTHS - 1));
  EXPECT_TRUE(GameSettings::TrophyEarned(GameSettings::MAX_TROPHY_MONTHS - 1));
}

// Year and month are clamped before the day, since the day's limit depends on both. 29 February
// 100000 shows it: the year becomes 99999, which is no leap year, and the day then drops to 28.
// Year 10000 is within range and divides by 400, so its 29 February stays.
TEST_F(DailyChallengesTest, DateClampsAndWritesItsText) {
  struct Case {
    int day, month, year;
    int D, M, Y;
  } cases[] = {
      {31, 2, 2021, 28, 2, 2021}, {31, 2, 2020, 29, 2, 2020}, {5, 13, 2021, 5, 12, 2021},
      {0, 0, 0, 1, 1, 1},         {31, 4, 2021, 30, 4, 2021}, {29, 2, 100000, 28, 2, 99999}, {29, 2, 10000, 29, 2, 10000},
  };
  for (const Case& c : cases) {
    const Date d(c.day, c.month, c.year);
    EXPECT_EQ(d.D(), c.D) << c.day << "." << c.month << "." << c.year;
    EXPECT_EQ(d.M(), c.M);
    EXPECT_EQ(d.Y(), c.Y);
  }
  LocalDateTime at;
  at.date = D(2021, 3, 9);
  at.hour = 7;
  at.minute = 5;
  const Date morning(at);
  // Hour and minute are written without leading zeros, followed by day, month and year.
  EXPECT_EQ(morning.ToString(), "7:5 9 3 2021");
  Date d;
  EXPECT_EQ(d.ToString(), "0:0 1 1 1");
  d.SetHour(30);
  d.SetMinute(-4);
  EXPECT_EQ(d.h(), 23);
  EXPECT_EQ(d.m(), 0);
  // The earlier date has the larger day number here, so a comparison that looked at the day before
  // the month would get both lines wrong.
  EXPECT_TRUE(Date(1, 3, 2021) > Date(28, 2, 2021));
  EXPECT_TRUE(Date(28, 2, 2021) < Date(1, 3, 2021));
  EXPECT_EQ(Date(morning.ToDateTime()).ToString(), "7:5 9 3 2021");
  // Stored as a record, its fields in their order.
  EXPECT_EQ(Prefs::Encode(morning), R"({"minute":5,"hour":7,"day":9,"month":3,"year":2021})");
}

TEST_F(DailyChallengesTest, TheClockCanBePutOnAnyDay) {
  const auto parsed = GameClock::ParseDate("2026-12-24");
  ASSERT_TRUE(parsed);
  GameClock::SetFixedDate(*parsed);
  EXPECT_EQ(GameClock::Today(), D(2026, 12, 24));
  // The list mixes impossible dates with wrong shapes: a two-digit year, other separators, a
  // trailing letter, empty text and year 0. Each has to come back empty rather than be clamped as
  // Date does.
  for (const char* bad : {"2026-02-30", "2026-13-01", "26-12-24", "2026/12/24", "2026-12-2x", "", "0000-01-01"})
    EXPECT_FALSE(GameClock::ParseDate(bad)) << bad;
  EXPECT_TRUE(GameClock::ParseDate("2024-02-29"));
  GameClock::Reset();
  EXPECT_EQ(GameClock::Today(), GameClock::DeviceNow().date);
}

}  // namespace
