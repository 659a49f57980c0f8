/*
 * Holds the game's one achievements service and the local implementation of it, which keeps
 * unlocked ids in Prefs. A full report passes the sign-in and id checks, is added to the stored
 * list and then raises onUnlocked. Reading the unlocks needs no sign-in; reporting does.
 */
#include "galleries/achievements_service.h"

#include <algorithm>
#include <utility>

#include "economy/prefs.h"
#include "galleries/achievements.h"
#include "helpers/game_debug.h"

namespace {
std::unique_ptr<AchievementsService>& Slot() {
  static std::unique_ptr<AchievementsService> service;
  return service;
}
}  // namespace

AchievementsService& AchievementsService::Current() {
  auto& slot = Slot();
  // Made on first use, and again after SetCurrent(nullptr).
  if (!slot) slot = std::make_unique<LocalAchievementsService>();
  return *slot;
}

// Destroys the service held before, so a reference from an earlier Current() must not be kept
// across this call.
void AchievementsService::SetCurrent(std::unique_ptr<AchievementsService> service) { Slot() = std::move(service); }

void LocalAchievementsService::Authenticate(std::function<void(bool)> done) {
  // The player is this device: signing in always works.
  signedIn_ = true;
  if (done) done(true);
}

void LocalAchievementsService::SignOut() { signedIn_ = false; }

std::vector<std::string> LocalAchievementsService::Unlocked() {
  auto list = Prefs::LoadIList<std::vector<std::string>>(PREFS_UNLOCKED);
  if (!list) return {};
  // Only identifiers of this game count; anything else was not written by it.
  std::vector<std::string> out;
  // Repeats are dropped as well, and the first occurrence keeps its place, so the order of
  // unlocking survives.
  for (std::string& id : *list)
    if (Achievements::ById(id) && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
  return out;
}

bool LocalAchievementsService::IsUnlocked(std::string_view id) {
  const std::vector<std::string> unlocked = Unlocked();
  return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
}

void LocalAchievementsService::LoadAchievements(std::function<void(std::vector<AchievementState>)> done) {
  std::vector<AchievementState> list;
  for (const Achievement& a : Achievements::All()) list.push_back({std::string(a.id), IsUnlocked(a.id)});
  if (done) done(std::move(list));
}

void LocalAchievementsService::ReportProgress(std::string_view id, double percent, std::function<void(bool)> done) {
  // Refused reports still answer, so the caller is never left waiting.
  if (!signedIn_ || !Achievements::ById(id)) {
    if (done) done(false);
    return;
  }
  // Partial progress is accepted but not stored: 40 percent answers true and changes nothing.
  if (percent >= 100) {
    std::vector<std::string> unlocked = Unlocked();
    // A repeated report also answers true, but neither saves nor raises the event, so no second
    // toast appears.
    if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
      unlocked.emplace_back(id);
      Prefs::SaveIList(PREFS_UNLOCKED, unlocked);
      // Stored first: a toast is never shown for an unlock that was not kept.
      onUnlocked.Raise(std::string(id));
    }
  }
  if (done) done(true);
}

void LocalAchievementsService::ShowAchievementsUI() {
  if (showScreen) {
    showScreen();
  } else {
    GameDebug::LogWarning("No achievements screen in this scene");
  }
}
