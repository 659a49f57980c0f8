#pragma once
// Moves and scales the board's rectangle between the normal view and the
// full-screen view, fading the two clue areas out and back in.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class FadeGroup;
}

class GameBoardFullScreenTransitioner : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<engine::FadeGroup> hHintGroup;
  engine::Ref<engine::FadeGroup> vHintGroup;
  engine::Vector2 defaultAnchoredPosition{39.5f, -46.5f};
  engine::Vector2 fullScreenAnchoredPosition{2.7953f, -2.1972f};
  engine::Vector2 fullScreenScale{1.2524f, 1.2524f};
  float animTime = 0.17f;

  bool IsFullScreen() const { return isFullScreen; }
  void SetFullscreenMode(bool fullscreen, bool animated);
  // The full-screen control's form: always animated.
  void SetFullscreenMode(bool fullscreen) { SetFullscreenMode(fullscreen, true); }
  bool Transitioning() const { return transition_.Running(); }

 private:
  struct Pose {
    engine::Vector2 position;
    engine::Vector2 scale;
    float alpha = 1;
  };
  Pose Current() const;
  void Apply(const Pose& pose);
  engine::Routine Transition(Pose from, Pose to);

  bool isFullScreen = false;
  engine::RoutineHandle transition_;
};
