/*
 * Shows the dot while today's star slot is empty, reading the clock and the stored month at each
 * refresh; before STARTDATE it stays hidden.
 */
#include "daily/daily_challenge_today_dot.h"

#include "daily/daily_challenges.h"
#include "engine/node.h"
#include "helpers/game_clock.h"

bool DailyChallengeTodayDot::TodaysPuzzleOpen() {
  const DailyChallenges::DateTime today = GameClock::Today();
  if (today < DailyChallenges::STARTDATE) return false;
  return !DailyChallenges::RetrieveStarsDataForMonth(today)[static_cast<unsigned>(today.day())];
}

void DailyChallengeTodayDot::Refresh() {
  if (engine::Node* n = dot.Get()) n->SetActive(TodaysPuzzleOpen());
}
