/*
 * Returns the scene to a named menu screen by ending the game state, showing the menu and hiding
 * the in-game screen, with the static GoTo passing the request to the menu that claimed `instance`
 * in Awake.
 */
#include "galleries/main_menu.h"

#include <string>

#include "core/game_manager.h"
#include "core/main_game_ui.h"
#include "helpers/game_debug.h"
#include "helpers/singleton.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"

// A second menu stays idle: the first one keeps the screens.
void MainMenu::Awake() { ClaimSceneInstance(instance, this); }

void MainMenu::OnDestroy() { ReleaseSceneInstance(instance, this); }

void MainMenu::GoToScreen(std::string_view menu) {
  GameManager::SetGameState(GameState::NoGame);
  // A missing animator or root is passed over by itself, so the in-game screen below is hidden
  // either way.
  if (auto* animator = rootAnimator.Get()) animator->Show();
  if (auto* root = transitionRoot.Get()) {
    root->ShowScreen(menu);
  } else {
    GameDebug::LogWarning("The main menu has no screens to show " + std::string(menu), this);
  }
  MainGameUI::SetVisible(false);
}

void MainMenu::GoTo(std::string_view menu) {
  MainMenu* menuInstance = instance.Get();
  if (!menuInstance) {
    GameDebug::LogError("No main menu in the scene to go to " + std::string(menu));
    return;
  }
  menuInstance->GoToScreen(menu);
}
