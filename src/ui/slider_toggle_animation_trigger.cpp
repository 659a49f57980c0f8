/*
 * Mirrors a SliderToggle's two flags into animator booleans. Bind subscribes once, from Awake or a
 * later OnEnable, and keeps the tokens that OnDestroy needs to unsubscribe. OnEnable also pushes
 * the current state, which covers changes made before the subscription.
 */
#include "ui/slider_toggle_animation_trigger.h"

#include "engine/node.h"

void SliderToggleAnimationTrigger::Bind() {
  if (bound_) return;
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!toggle) toggle = GetComponent<SliderToggle>();
  if (!toggle) return;
  // Unsubscribing goes through bound_, so assigning another toggle later neither moves the
  // subscription nor makes OnDestroy remove the tokens from the wrong one.
  bound_ = toggle;
  valueToken_ = bound_->OnValueChanged.Add([this](bool isOn) { ApplyValue(isOn); });
  interactableToken_ = bound_->OnSetInteractable.Add([this](bool interactable) { ApplyInteractable(interactable); });
}

void SliderToggleAnimationTrigger::OnEnable() {
  // Fields set after creation are picked up here.
  Bind();
  if (auto* t = bound_.Get()) {
    ApplyValue(t->isOn());
    ApplyInteractable(t->isInteractable());
  }
}

void SliderToggleAnimationTrigger::OnDestroy() {
  if (auto* t = bound_.Get()) {
    t->OnValueChanged.Remove(valueToken_);
    t->OnSetInteractable.Remove(interactableToken_);
  }
  bound_.Reset();
}

void SliderToggleAnimationTrigger::ApplyValue(bool isOn) {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (auto* a = animator.Get()) a->SetBool(animationBoolean, invertAnimation ? !isOn : isOn);
}

void SliderToggleAnimationTrigger::ApplyInteractable(bool interactable) {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (auto* a = animator.Get()) a->SetBool(animationInteractableBoolean, interactable);
}
