#pragma once
// The achievements service behind AchievementsInterface: sign-in, the
// player's list, progress reports and the service's own achievements screen.
// On this platform the service is local: what the player has unlocked lives
// in the key-value store ("achievements-unlocked", a list of identifiers), so
// it survives restarts, and the screen is one of the game's.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"

struct AchievementState {
  std::string id;
  bool completed = false;
};

class AchievementsService {
 public:
  virtual ~AchievementsService() = default;

  // Silent sign-in: no dialog; the answer goes to `done` (on the main thread).
  virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
  virtual void SignOut() = 0;
  virtual bool SignedIn() const = 0;
  virtual void LoadAchievements(std::function<void(std::vector<AchievementState>)> done) = 0;
  // `done` gets whether the report was taken.
  virtual void ReportProgress(std::string_view id, double percent, std::function<void(bool ok)> done) = 0;
  virtual void ShowAchievementsUI() = 0;

  // The one service of the game; the local one unless replaced (tests, a phone SDK).
  static AchievementsService& Current();
  static void SetCurrent(std::unique_ptr<AchievementsService> service);
};

class LocalAchievementsService : public AchievementsService {
 public:
  static constexpr std::string_view PREFS_UNLOCKED = "achievements-unlocked";

  // Raised once per identifier, when a report first unlocks it: the toast.
  inline static engine::Event<const std::string&> onUnlocked;
  // What opens the game's achievements screen (set by the scene that has one).
  inline static std::function<void()> showScreen;

  void Authenticate(std::function<void(bool signedIn)> done) override;
  void SignOut() override;
  bool SignedIn() const override { return signedIn_; }
  void LoadAchievements(std::function<void(std::vector<AchievementState>)> done) override;
  void ReportProgress(std::string_view id, double percent, std::function<void(bool ok)> done) override;
  void ShowAchievementsUI() override;

  // The stored identifiers, in the order they were unlocked. A damaged
  // record reads as none (and is kept aside by the record store).
  static std::vector<std::string> Unlocked();
  static bool IsUnlocked(std::string_view id);

 private:
  bool signedIn_ = false;
};
