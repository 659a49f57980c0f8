#include "galleries/achievements_manager.h"

// Nothing to report to until the achievements service is connected.
void AchievementsManager::OnCompleteLevels() {}
void AchievementsManager::OnCompleteFlawlessLevels() {}
void AchievementsManager::OnRevealPaintings() {}
void AchievementsManager::OnCompleteDailyChallenges() {}
void AchievementsManager::OnEarnTrophy() {}
void AchievementsManager::OnVIP() {}
