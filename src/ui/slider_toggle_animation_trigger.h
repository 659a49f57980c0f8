#pragma once
// Forwards a slider toggle's state to the boolean parameters of the animator
// that draws it (knob position, dimmed look).
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/animator.h"
#include "ui/slider_toggle.h"

class SliderToggleAnimationTrigger : public engine::Component {
 public:
  // Both default to the ones on the same node.
  engine::Ref<engine::Animator> animator;
  engine::Ref<SliderToggle> toggle;
  std::string animationBoolean = "On";
  std::string animationInteractableBoolean = "Interactable";
  bool invertAnimation = false;

 protected:
  void Awake() override { Bind(); }
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Bind();
  void ApplyValue(bool isOn);
  void ApplyInteractable(bool interactable);
  engine::Ref<SliderToggle> bound_;
  engine::EventToken valueToken_ = 0;
  engine::EventToken interactableToken_ = 0;
};
