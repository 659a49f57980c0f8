#include "galleries/achievements_manager.h"

#include "galleries/achievements.h"
#include "galleries/achievements_interface.h"

namespace {

// Every achievement of `counter` the counter has reached, lowest first; the
// rows are in ascending order, so the first one out of reach ends the check.
void Check(AchievementCounter counter) {
  const std::optional<int> value = Achievements::CounterValue(counter);
  if (!value) return;
  for (const Achievement& a : Achievements::All()) {
    if (a.counter != counter) continue;
    if (*value < a.threshold) return;
    AchievementsInterface::UnlockAchievement(a.id);
  }
}

}  // namespace

void AchievementsManager::OnCompleteLevels() { Check(AchievementCounter::CompletedSections); }
void AchievementsManager::OnCompleteFlawlessLevels() { Check(AchievementCounter::FlawlessCompletedSections); }
void AchievementsManager::OnRevealPaintings() { Check(AchievementCounter::CompletedPortraits); }
void AchievementsManager::OnCompleteDailyChallenges() { Check(AchievementCounter::DailyChallengesScore); }
void AchievementsManager::OnEarnTrophy() { Check(AchievementCounter::TrophiesEarnedCount); }
void AchievementsManager::OnVIP() {
  if (const Achievement* a = Achievements::ByName("DailyRewardReceived")) AchievementsInterface::UnlockAchievement(a->id);
}
