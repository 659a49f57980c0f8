#pragma once
// The thin static layer over the achievements service: start-up and silent
// sign-in, the player's list as last loaded, unlocking and the service's own
// screen. Nothing is reported unless the player's social-platforms switch is
// on and the player is signed in.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "galleries/achievements_service.h"

class AchievementsInterface {
 public:
  AchievementsInterface() = delete;

  // The list as last loaded from the service; none before the first load.
  inline static std::optional<std::vector<AchievementState>> achievements;

  static bool IsInitiated();
  // Once at start-up: follows the switch (on: sign in, off: sign out), then
  // ConfigAndSignIn. `onFinish` is told whether the player is signed in.
  static void Init(std::function<void(bool)> onFinish = {});
  static void ConfigAndSignIn(std::function<void(bool)> onFinish = {});
  static void SigIn(std::function<void(bool)> onAuthenticate = {});
  static void OnAuthenticate(bool signedIn);
  static void SignOut();
  static bool CheckInitiated();
  static bool IsAchievementCompleted(std::string_view id);
  static void UnlockAchievement(std::string_view id);
  static void ShowAchievementsUI();

  // Tests: forgets the list, the switch handler and the active service.
  static void Reset();

 private:
  inline static bool active_ = false;
  inline static bool initialized_ = false;
  inline static engine::EventToken switchToken_ = 0;
};
