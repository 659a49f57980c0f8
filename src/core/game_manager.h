#pragma once
// Holds the global game state that gates input. Every write is announced,
// even when the value did not change, so listeners can re-sync on demand.
#include "core/game_types.h"
#include "engine/component.h"
#include "engine/event.h"

class GameManager : public engine::Component {
 public:
  // Inside this class `GameState` names the property; the enumeration is `::GameState`.
  static ::GameState GameState() { return gameState; }
  static void SetGameState(::GameState state);

  inline static engine::Event<::GameState> onChangeGameState;

 private:
  inline static ::GameState gameState = ::GameState::NoGame;
};
