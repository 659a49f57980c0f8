#include "core/game_manager.h"

#include "engine/key_value_store.h"
#include "helpers/game_debug.h"
#include "helpers/singleton.h"
#include "progress/level_history.h"
#include "ui/canvas_transition_animator.h"
#include "ui/popup_screen.h"

void GameManager::SetGameState(::GameState state) {
  gameState = state;
  onChangeGameState.Raise(state);
}

namespace {
// Every popup pauses the game while it is open, through the toolkit's hook.
[[maybe_unused]] const bool POPUPS_PAUSE_THE_GAME = (PopupScreen::SetPauseHooks(&GameManager::GameState, &GameManager::SetGameState), true);
}  // namespace

void GameManager::Awake() {
  if (!ClaimSceneInstance(instance, this)) {
    GameDebug::LogError("Multiple game managers in the scene", this);
    Component::Destroy(this);
  }
  // Either way: the history must be there before any level starts.
  LevelHistory::LoadCompletedLevels();
}

void GameManager::OnDestroy() { ReleaseSceneInstance(instance, this); }

void GameManager::GoToMainMenu() {
  SetGameState(::GameState::NoGame);
  GameManager* manager = instance.Get();
  CanvasTransitionAnimator* menu = manager ? manager->mainMenuScreen.Get() : nullptr;
  if (!menu) {
    GameDebug::LogWarning("No main menu screen to go to", manager);
    return;
  }
  menu->Show();
}

void GameManager::ClearPrefs() {
  engine::KeyValueStore::Current().DeleteAll();
  engine::KeyValueStore::Current().Save();
}
