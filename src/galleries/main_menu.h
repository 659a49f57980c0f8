#pragma once
// The hub of the game scene: the named screens of the menu under one
// transition root ("Main" and "Settings"). Menu buttons go to a screen by
// name; going there ends any game in progress and hides the in-game screen.
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"

class CanvasTransitionAnimator;
class CanvasTransitionRoot;

class MainMenu : public engine::Component {
 public:
  static constexpr std::string_view SCREEN_MAIN = "Main";
  static constexpr std::string_view SCREEN_SETTINGS = "Settings";

  // The first menu created; a second one stays in the scene unused.
  inline static engine::Ref<MainMenu> instance;

  // Set while authoring: the whole menu's transition, and the root that holds the named screens.
  engine::Ref<CanvasTransitionAnimator> rootAnimator;
  engine::Ref<CanvasTransitionRoot> transitionRoot;

  // NoGame, the menu shown, the screen named `menu` asked of the root (which
  // warns about a name it does not hold), and the in-game screen hidden.
  void GoToScreen(std::string_view menu);
  // The same on the scene's menu; nothing (logged) without one.
  static void GoTo(std::string_view menu);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
