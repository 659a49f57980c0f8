/*
 * Passes sign-in, unlock and screen requests to the current AchievementsService and holds the
 * state they share. Init subscribes to the social-platforms switch and signs in if it is on; a
 * successful sign-in then loads the player's list. Unlocking and showing the screen do nothing but
 * log a warning until that sign-in has happened.
 */
#include "galleries/achievements_interface.h"

#include <utility>

#include "economy/game_settings.h"
#include "helpers/game_debug.h"

bool AchievementsInterface::IsInitiated() { return active_ && AchievementsService::Current().SignedIn(); }

void AchievementsInterface::Init(std::function<void(bool)> onFinish) {
  // A second Init signs in again but must not add a second handler, since only one token is kept
  // for removal.
  if (!initialized_) {
    initialized_ = true;
    switchToken_ = GameSettings::onChangeSocialPlatforms.Add([](bool on) {
      if (on) {
        SigIn();
      } else {
        SignOut();
      }
    });
  }
  ConfigAndSignIn(std::move(onFinish));
}

void AchievementsInterface::ConfigAndSignIn(std::function<void(bool)> onFinish) {
  // The local service needs no configuration beyond being the active one.
  active_ = true;
  if (GameSettings::SocialPlatformsOn()) {
    SigIn(std::move(onFinish));
  } else if (onFinish) {
    // With the switch off nobody is asked to sign in, yet the caller still gets its answer.
    onFinish(false);
  }
}

void AchievementsInterface::SigIn(std::function<void(bool)> onAuthenticate) {
  AchievementsService::Current().Authenticate([onAuthenticate = std::move(onAuthenticate)](bool signedIn) {
    // Runs before the caller's callback, so with the local service, which answers at once, the
    // list is already filled when the caller hears of the sign-in.
    OnAuthenticate(signedIn);
    if (onAuthenticate) onAuthenticate(signedIn);
  });
}

void AchievementsInterface::OnAuthenticate(bool signedIn) {
  GameDebug::Log(signedIn ? "Signed-In successfully" : "Failed to Sign-In");
  if (!signedIn) return;
  AchievementsService::Current().LoadAchievements(
      [](std::vector<AchievementState> list) { achievements = std::move(list); });
}

void AchievementsInterface::SignOut() { AchievementsService::Current().SignOut(); }

bool AchievementsInterface::CheckInitiated() {
  const bool initiated = IsInitiated();
  if (!initiated) GameDebug::LogWarning("Services not initiated");
  return initiated;
}

// Answers from the last loaded list, so an id unlocked since then, or asked about before any load,
// gives false. The local service copes with the repeated report.
bool AchievementsInterface::IsAchievementCompleted(std::string_view id) {
  if (!achievements) return false;
  for (const AchievementState& a : *achievements)
    if (a.id == id) return a.completed;
  return false;
}

void AchievementsInterface::UnlockAchievement(std::string_view id) {
  if (!CheckInitiated() || IsAchievementCompleted(id)) return;
  AchievementsService::Current().ReportProgress(id, 100, [](bool ok) {
    GameDebug::Log(ok ? "Achievement unlocked successfully" : "Failed to unlock achievement");
  });
}

void AchievementsInterface::ShowAchievementsUI() {
  if (CheckInitiated()) AchievementsService::Current().ShowAchievementsUI();
}

void AchievementsInterface::Reset() {
  // The token is valid only after Init has subscribed.
  if (initialized_) GameSettings::onChangeSocialPlatforms.Remove(switchToken_);
  initialized_ = false;
  active_ = false;
  achievements.reset();
  // The next call to Current makes a fresh local service, which starts signed out.
  AchievementsService::SetCurrent(nullptr);
}
