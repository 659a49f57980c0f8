#include "daily/daily_challenges_menu_ui.h"

#include <ctime>

DailyChallenges::DateTime DailyChallengesMenuUI::selectedDate() {
  if (!hasDate_) SetSelectedDate(Today());
  return selectedDate_;
}

DailyChallenges::DateTime DailyChallengesMenuUI::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DailyChallenges::DateTime{std::chrono::year{local.tm_year + 1900},
                                   std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                   std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}
