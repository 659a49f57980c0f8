#pragma once
// Decides which achievements the counters have earned and reports them to the
// achievements service. The level play controller calls each check after a
// win has updated its counter; the daily coin reward calls OnVIP.
class AchievementsManager {
 public:
  AchievementsManager() = delete;

  static void OnCompleteLevels();
  static void OnCompleteFlawlessLevels();
  static void OnRevealPaintings();
  static void OnCompleteDailyChallenges();
  static void OnEarnTrophy();
  // Each daily coin reward (DailyRewardReceived).
  static void OnVIP();
};
