#pragma once
// One heart of the life row: an outline, and over it the filled heart that
// the animation shows while the heart is on.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class Graphic;
}  // namespace engine

class LifeIndicatorIcon : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Graphic> outline;
  engine::Ref<engine::Graphic> filled;
  float animationTime = 1.5f;

  bool isOn() const { return isOn_; }
  // Stores the value and sets the animation's "On".
  void SetOn(bool on);
  // The filled heart pure red for the first half, then fading out to clear.
  void TurnOffAnimation(float t);
  // TurnOffAnimation over animationTime.
  engine::Routine TurnOffRoutine();

 protected:
  void OnEnable() override;

 private:
  bool isOn_ = false;
};
