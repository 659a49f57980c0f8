#pragma once
// The main menu's own panel and its start button, which opens the
// difficulty choice. Hiding the panel lets the level show; showing it ends
// any game in progress.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

class CanvasTransitionAnimator;
class TextTranslation;

namespace engine {
class Button;
class Node;
}  // namespace engine

class MainMenuUI : public engine::Component {
 public:
  inline static engine::Ref<MainMenuUI> instance;

  // Set while authoring.
  engine::Ref<engine::Node> mainMenuRoot;
  engine::Ref<engine::Button> startButton;
  engine::Ref<CanvasTransitionAnimator> transitionAnimator;
  engine::Ref<CanvasTransitionAnimator> levelSelectionRoot;
  // The start button's caption: "Continue" while a level is in play, else "Play".
  engine::Ref<TextTranslation> startCaption;

  // False hides the panel; true sets NoGame, shows it and hides the in-game
  // screen. Nothing without a panel in the scene.
  static void SetVisible(bool visible);

  // The start button's action: continues the painting in progress when it
  // has a section in play, else opens the difficulty choice.
  void ShowLevelSelection();
  // Whether the start button continues a level in play.
  static bool ContinuesLevelInPlay();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowStartCaption();
  engine::Ref<engine::Button> bound_;
  engine::EventToken startToken_ = 0;
};
