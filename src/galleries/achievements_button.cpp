/*
 * Connects two kinds of button to AchievementsInterface: each component subscribes to its button
 * in Awake and unsubscribes in OnDestroy.
 */
#include "galleries/achievements_button.h"

#include "engine/node.h"
#include "engine/ui/button.h"
#include "galleries/achievements.h"
#include "galleries/achievements_interface.h"

void AchievementsButton::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) {
    // Remembers the button actually subscribed to, so the token goes back to the right one even if
    // `button` is changed later.
    bound_ = b;
    token_ = b->onClick.Add([] { AchievementsInterface::ShowAchievementsUI(); });
  }
}

void AchievementsButton::OnDestroy() {
  if (engine::Button* b = bound_.Get()) b->onClick.Remove(token_);
}

void AchievementsTestButton::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) {
    bound_ = b;
    // The handler captures this, so it must be removed before the component goes.
    token_ = b->onClick.Add([this] { Call(); });
  }
}

void AchievementsTestButton::OnDestroy() {
  if (engine::Button* b = bound_.Get()) b->onClick.Remove(token_);
}

void AchievementsTestButton::Call() {
  if (const Achievement* a = Achievements::ByName(ORDER[static_cast<size_t>(calls)]))
    AchievementsInterface::UnlockAchievement(a->id);
  // Moves on even when nothing was unlocked; after index 20 comes 0.
  calls = (calls + 1) % static_cast<int>(ORDER.size());
}
