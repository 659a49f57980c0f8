#pragma once
// Ties the in-game screen to the level play controller: shows itself when a
// level starts, refills the hearts, follows the life count, and throws coin
// particles on a win.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

class CanvasTransitionAnimator;
class LifeIndicator;

namespace engine {
class ParticleEffect;
}

class MainGameUI : public engine::Component {
 public:
  inline static engine::Ref<MainGameUI> instance;

  // Set while authoring.
  engine::Ref<LifeIndicator> lifeIndicator;
  engine::Ref<engine::ParticleEffect> coinParticles;
  // Taken from the same node when the component is created.
  engine::Ref<CanvasTransitionAnimator> transitionAnimator;

  // Through the screen's transition; without an instance, logged.
  static void SetVisible(bool visible);

  void OnStartGame();
  void OnEndGame(bool won);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
  engine::EventToken startToken_ = 0;
  engine::EventToken endToken_ = 0;
  engine::EventToken lifeToken_ = 0;
};
