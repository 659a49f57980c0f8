#pragma once
// Decides which achievements the counters have earned and reports them to the
// achievements service. The service is not connected yet, so the checks are
// not made; the level play controller already calls them at the right moments.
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
