#pragma once
// Forwards an engine toggle's state to a boolean parameter of the animator
// that draws it.
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/animator.h"
#include "engine/ui/toggle.h"

class ToggleAnimationTrigger : public engine::Component {
 public:
  // Both default to the ones on the same node.
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Toggle> toggle;
  std::string animationBoolean = "On";

 protected:
  void Awake() override { Bind(); }
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Bind();
  void Apply(bool isOn);
  engine::Ref<engine::Toggle> bound_;
  engine::EventToken token_ = 0;
};
