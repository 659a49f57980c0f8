#include "core/game_manager.h"

void GameManager::SetGameState(::GameState state) {
  gameState = state;
  onChangeGameState.Raise(state);
}
