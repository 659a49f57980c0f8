#pragma once
// Holds the global game state that gates input, loads the level history when
// the game scene starts, and returns to the main menu. Every write of the
// state is announced, even when the value did not change, so listeners can
// re-sync on demand.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "helpers/game_types.h"

class CanvasTransitionAnimator;

class GameManager : public engine::Component {
 public:
  inline static engine::Ref<GameManager> instance;

  // Inside this class `GameState` names the property; the enumeration is `::GameState`.
  static ::GameState GameState() { return gameState; }
  static void SetGameState(::GameState state);

  inline static engine::Event<::GameState> onChangeGameState;

  // Set while authoring: the main menu's screen.
  engine::Ref<CanvasTransitionAnimator> mainMenuScreen;

  // NoGame, then the main menu. Without a game manager only the state changes (logged).
  static void GoToMainMenu();
  // Developer command: deletes every stored key.
  static void ClearPrefs();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static ::GameState gameState = ::GameState::NoGame;
};
