/*
 * OnEnable saves and replaces the game state through the hooks; Close hands it back, then ends the
 * node through OnClose.
 */
#include "ui/popup_screen.h"

#include "engine/node.h"
#include "ui/popup_transition.h"

void PopupScreen::OnEnable() {
  if (!pauseGame || !gameStateHook || !setGameStateHook) return;
  gameStateOnShow = gameStateHook();
  setGameStateHook(::GameState::Paused);
}

void PopupScreen::Close() {
  if (closed_) return;
  closed_ = true;
  // Restored before OnClose and onClose run, so their code already finds the earlier state.
  if (pauseGame && setGameStateHook) setGameStateHook(gameStateOnShow);
  OnClose();
  if (!onClose.Empty()) onClose.Raise();
}

void PopupScreen::OnClose() {
  auto* transition = GetComponent<PopupTransition>();
  if (transition && transition->isActiveAndEnabled()) {
    transition->PlayOutAndDestroy();
  } else {
    engine::Node::Destroy(node());
  }
}
