#pragma once
// The popup after the last life is lost: watch a video to continue with one
// life, restart the level, or go to the main menu. A fresh one for every loss.
#include "engine/event.h"
#include "engine/object.h"
#include "services/ads.h"
#include "ui/popup_screen.h"

class CanvasTransitionAnimator;

namespace engine {
class Button;
}

class LoseScreenUI : public PopupScreen {
 public:
  // Set while authoring.
  engine::Ref<engine::Button> watchVideoButton;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> mainMenuButton;
  engine::Ref<CanvasTransitionAnimator> canvasAnimator;
  Ads::LoadingScreen loadingScreen;

  void WatchVideo();
  void Restart();
  void MainMenu();
  // Closes the popup (restoring the game state it found).
  void Hide();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> bound_;
};
