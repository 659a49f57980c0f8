#pragma once
// The popup after a won daily puzzle: a won day, or a won month trophy. From
// it the player goes back to the calendar, on to the trophy screen, or to
// the main menu.
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/template.h"
#include "ui/popup_screen.h"

class CanvasTransitionAnimator;
class CanvasTransitionRoot;
class DailyChallengesMenuUI;
class TrophyScreen;

namespace engine {
class Button;
class Image;
}  // namespace engine

class DailyChallengeEndGameUI : public PopupScreen {
 public:
  engine::Ref<CanvasTransitionRoot> groupTransition;
  engine::Ref<CanvasTransitionAnimator> wonChallenge;
  engine::Ref<engine::Button> goToDailyButton;
  engine::Ref<CanvasTransitionAnimator> wonTrophy;
  engine::Ref<engine::Image> trophySprite;
  engine::Ref<engine::Button> goToTrophyRoomButton;
  // Every skip button of the two result screens.
  std::vector<engine::Ref<engine::Button>> skipButtons;
  engine::Template<DailyChallengesMenuUI> dailyMenu;
  engine::Template<TrophyScreen> trophyScreen;

  // `won` is not consulted.
  void Set(bool won, bool wonNewTrophy);

  bool shownTrophy = false;
  bool wasSet = false;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> bound_;
};
