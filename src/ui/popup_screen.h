#pragma once
// Base of every popup: a panel made on demand from a template, shown over
// everything else, destroyed when closed. While open it pauses the game: when
// it becomes active it remembers the game state it found and sets Paused;
// Close puts the remembered state back. There is no stack: each popup
// restores what it found, so nested popups closed in reverse order end where
// they began.
//
// A popup template is an engine::Template<T> whose factory builds the whole
// tree (with its own canvas, so it draws on top) under the parent it is given
// and returns the popup. Fields that the enable hook reads (pauseGame) are set
// through the constructor or on an inactive node before it is activated.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/template.h"
#include "helpers/game_types.h"

class PopupScreen : public engine::Component {
 public:
  PopupScreen() = default;
  explicit PopupScreen(bool pauseGame) : pauseGame(pauseGame) {}

  bool pauseGame = true;
  // Raised after the popup has closed.
  engine::Event<> onClose;
  // The game state found when the popup opened; restored on close.
  ::GameState gameStateOnShow = ::GameState::Playing;

  // A new copy of `popupTemplate` at the top level of the scene; it is active
  // (and has paused the game) when the template builds it active.
  template <typename T>
  static T* Instantiate(const engine::Template<T>& popupTemplate) {
    T* popup = popupTemplate.Instantiate(nullptr);
    if (!popup) engine::Log::Error("A popup template built nothing");
    return popup;
  }
  // For binding to buttons.
  template <typename T>
  static void InstantiateScreen(const engine::Template<T>& popupTemplate) {
    Instantiate(popupTemplate);
  }

  // How a popup reads and sets the game state: the game sets these once at
  // start (the toolkit knows no game manager). Unset, a popup pauses nothing.
  using GameStateGetter = ::GameState (*)();
  using GameStateSetter = void (*)(::GameState);
  static void SetPauseHooks(GameStateGetter state, GameStateSetter setState) {
    gameStateHook = state;
    setGameStateHook = setState;
  }

  // Restores the game state (when pausing), runs OnClose, then raises onClose.
  // A popup closes once; later calls do nothing.
  void Close();
  bool IsClosed() const { return closed_; }

 protected:
  void OnEnable() override;
  // Destroys the popup (after its closing motion when it has a
  // PopupTransition). Overrides call this last.
  virtual void OnClose();

 private:
  bool closed_ = false;
  static inline GameStateGetter gameStateHook = nullptr;
  static inline GameStateSetter setGameStateHook = nullptr;
};
