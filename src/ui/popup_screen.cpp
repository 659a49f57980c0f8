#include "ui/popup_screen.h"

#include "core/game_manager.h"
#include "engine/node.h"
#include "ui/popup_transition.h"

void PopupScreen::OnEnable() {
  if (!pauseGame) return;
  gameStateOnShow = GameManager::GameState();
  GameManager::SetGameState(::GameState::Paused);
}

void PopupScreen::Close() {
  if (closed_) return;
  closed_ = true;
  if (pauseGame) GameManager::SetGameState(gameStateOnShow);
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
