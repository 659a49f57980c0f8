#pragma once
// The difficulty choice: three buttons that charge the level's price and
// hand the difficulty to the level play controller, and a back button.
// Without enough coins it opens the not-enough-coins popup with the missing
// amount and stays open; coins are never taken for a level that does not
// start.
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/template.h"
#include "helpers/game_types.h"

class CanvasTransitionAnimator;
class PopupNotEnoughCoins;

namespace engine {
class Button;
}

class LevelSelectorUI : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<CanvasTransitionAnimator> transitionAnimator;
  engine::Ref<engine::Button> easyButton;
  engine::Ref<engine::Button> mediumButton;
  engine::Ref<engine::Button> hardButton;
  engine::Ref<engine::Button> backButton;
  engine::Template<PopupNotEnoughCoins> noMoneyPopup;

  // Pays the difficulty's price and starts a main-mode level of it (a section
  // in play continues without a charge). False,
  // with the balance as it was, when the level cannot start or the player
  // has too few coins (the popup then shows what is missing).
  bool StartGame(LevelDifficulty gameMode);
  void Hide();

  // Whether a main-mode level of that difficulty can start now, without
  // changing anything: a level controller with a board, the history loaded,
  // and a painting to play (the unfinished one, with its pictures, or an
  // unused or complete one to draw from). `reason` says why not.
  static bool CanStartLevel(LevelDifficulty difficulty, std::string* reason = nullptr);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static bool LevelStarted(LevelDifficulty difficulty);
  void OpenNoMoneyPopup(int neededCoins);

  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> bound_;
};
