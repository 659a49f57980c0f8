/*
 * Runs the popup shown after a loss and turns its three buttons into actions. Awake plays the
 * sound and subscribes the buttons, and OnDestroy removes those subscriptions. All three actions
 * end up in Hide, though the video does so only once it has been watched in full.
 */
#include "core/lose_screen_ui.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "engine/ui/button.h"
#include "services/rewarded_offers.h"
#include "ui/canvas_transition_animator.h"
#include "ui/sfx.h"

void LoseScreenUI::Awake() {
  SFX::Play("level-failed");
  // A button that is not set is skipped. The handlers capture this, so each token is kept in
  // bound_ for OnDestroy to remove.
  auto bind = [this](const engine::Ref<engine::Button>& button, void (LoseScreenUI::*action)()) {
    if (!button) return;
    bound_.emplace_back(button, button->onClick.Add([this, action] { (this->*action)(); }));
  };
  bind(watchVideoButton, &LoseScreenUI::WatchVideo);
  bind(restartButton, &LoseScreenUI::Restart);
  bind(mainMenuButton, &LoseScreenUI::MainMenu);
}

void LoseScreenUI::OnDestroy() {
  for (auto& [button, token] : bound_)
    if (auto* b = button.Get()) b->onClick.Remove(token);
  bound_.clear();
}

void LoseScreenUI::WatchVideo() {
  // The continue itself (a life back, the level resumed) follows this callback.
  engine::Ref<LoseScreenUI> self = this;
  // The callback can arrive after the popup is gone, so it holds a Ref and checks it instead of
  // using this. A video broken off leaves the popup open with its choices.
  Ads::RewardedKeepPlaying().Show(RewardedOffers::KEEP_PLAYING, loadingScreen, nullptr, [self](bool fullyWatched) {
    if (!fullyWatched) return;
    if (LoseScreenUI* screen = self.Get()) screen->Hide();
  });
}

void LoseScreenUI::Restart() {
  Hide();
  LevelManager::RestartGame();
}

void LoseScreenUI::MainMenu() {
  // Lost for good: the level is not offered again.
  LevelManager::AbandonLevel();
  GameManager::GoToMainMenu();
  Hide();
}

void LoseScreenUI::Hide() {
  // A second call does nothing, so the actions need not know whether the popup is already closed.
  if (IsClosed()) return;
  if (auto* animator = canvasAnimator.Get()) animator->SetInteractable(false);
  Close();
}
