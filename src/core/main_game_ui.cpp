/*
 * Connects LevelManager's events to the in-game screen. One instance claims the static reference
 * in Awake and subscribes to the start, end and life events; OnDestroy undoes both. SetVisible is
 * static and works on the claimed instance, so other code can show or hide the screen without
 * holding a pointer to it.
 */
#include "core/main_game_ui.h"

#include "core/level_manager.h"
#include "core/life_indicator.h"
#include "economy/game_settings.h"
#include "engine/node.h"
#include "engine/ui/particle_effect.h"
#include "helpers/game_debug.h"
#include "helpers/singleton.h"
#include "ui/canvas_transition_animator.h"

void MainGameUI::Awake() {
  // A second instance leaves before it subscribes. registered_ stays false, so its OnDestroy does
  // not touch the tokens or the first one's claim.
  if (!ClaimSceneInstance(instance, this)) {
    GameDebug::LogWarning("Multiple mainGameUIs in the scene", this);
    return;
  }
  registered_ = true;
  transitionAnimator = GetComponent<CanvasTransitionAnimator>();
  startToken_ = LevelManager::onStartGame.Add([this] { OnStartGame(); });
  endToken_ = LevelManager::onEndGame.Add([this](bool won) { OnEndGame(won); });
  lifeToken_ = LevelManager::onChangeRemaningLife.Add([this](int lives) {
    if (LifeIndicator* indicator = lifeIndicator.Get()) indicator->SetCurrentLife(lives);
  });
}

void MainGameUI::OnDestroy() {
  if (!registered_) return;
  LevelManager::onStartGame.Remove(startToken_);
  LevelManager::onEndGame.Remove(endToken_);
  LevelManager::onChangeRemaningLife.Remove(lifeToken_);
  ReleaseSceneInstance(instance, this);
}

void MainGameUI::SetVisible(bool visible) {
  MainGameUI* ui = instance.Get();
  if (!ui) {
    GameDebug::LogError("No mainGameUI instance");
    return;
  }
  CanvasTransitionAnimator* animator = ui->transitionAnimator.Get();
  // Without a transition the node itself is switched on or off at once.
  if (!animator) {
    ui->node()->SetActive(visible);
    return;
  }
  if (visible) {
    animator->Show();
  } else {
    animator->Hide();
  }
}

void MainGameUI::OnStartGame() {
  SetVisible(true);
  if (LifeIndicator* indicator = lifeIndicator.Get()) {
    // Set lights the hearts for all lives, so it must come before SetCurrentLife. With 3 lives and
    // 1 remaining, three hearts are lit first and then two go out.
    indicator->Set(GameSettings::LivesPerLevel());
    // A continued level comes back with the lives it had.
    indicator->SetCurrentLife(LevelManager::RemainingLife());
  }
}

void MainGameUI::OnEndGame(bool won) {
  if (!won) return;
  if (engine::ParticleEffect* particles = coinParticles.Get()) particles->Play();
}
