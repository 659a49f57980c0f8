/*
 * Subscribes once to an engine toggle and copies its value into an animator boolean, pushing the
 * current value on enable as well.
 */
#include "ui/toggle_animation_trigger.h"

#include "engine/node.h"

void ToggleAnimationTrigger::Bind() {
  if (bound_) return;
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  if (!toggle) return;
  bound_ = toggle;
  token_ = bound_->onValueChanged.Add([this](bool isOn) { Apply(isOn); });
}

void ToggleAnimationTrigger::OnEnable() {
  Bind();
  if (auto* t = bound_.Get()) Apply(t->isOn());
}

void ToggleAnimationTrigger::OnDestroy() {
  if (auto* t = bound_.Get()) t->onValueChanged.Remove(token_);
  bound_.Reset();
}

void ToggleAnimationTrigger::Apply(bool isOn) {
  // Looked up again here, so an animator that was missing at bind time can still be found later.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (auto* a = animator.Get()) a->SetBool(animationBoolean, isOn);
}
