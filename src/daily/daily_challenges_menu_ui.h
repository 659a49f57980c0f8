#pragma once
// The daily-challenge calendar. For now only the chosen day, which keeps its
// value for the whole run (a new run starts with today); the popup and its
// month pages come with the calendar screens.
#include "daily/daily_challenges.h"

class DailyChallengesMenuUI {
 public:
  static DailyChallenges::DateTime selectedDate();
  static void SetSelectedDate(DailyChallenges::DateTime date) { selectedDate_ = date; hasDate_ = true; }
  // Today in local time.
  static DailyChallenges::DateTime Today();

 private:
  inline static DailyChallenges::DateTime selectedDate_;
  inline static bool hasDate_ = false;
};
