#include "ui/canvas_transition_animator.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/time.h"

using engine::Ref;
using engine::Routine;

engine::FadeGroup* CanvasTransitionAnimator::Group() {
  if (!canvasGroup) {
    canvasGroup = GetComponent<engine::FadeGroup>();
    if (!canvasGroup && node()) canvasGroup = node()->AddComponent<engine::FadeGroup>();
  }
  return canvasGroup.Get();
}

void CanvasTransitionAnimator::Awake() { Group(); }

void CanvasTransitionAnimator::OnEnable() {
  // A root that becomes active together with its screens hides the others
  // before they are enabled; their own show must not overrule that.
  const bool hiddenByRootThisFrame = hiding_ && hideFrame_ == engine::Time::frameCount();
  if (!hiddenByRootThisFrame) StartRoutine(ShowRoutine());
  onEnable.Raise();
}

void CanvasTransitionAnimator::OnDisable() { onDisable.Raise(); }

void CanvasTransitionAnimator::Show() {
  if (!node()->activeSelf()) node()->SetActive(true);
  else if (!hiding_) return;
  // Still fading out (or hidden by a switch in this very frame): bring it back.
  if (hiding_ && node()->activeInHierarchy()) StartRoutine(ShowRoutine());
}

void CanvasTransitionAnimator::Hide() {
  if (node()->activeInHierarchy()) {
    StartRoutine(HideRoutine(true));
  } else if (node()->activeSelf()) {
    // Below an inactive parent nothing is drawn: there is no fade to show.
    HideImmediate();
  }
}

void CanvasTransitionAnimator::HideImmediate() {
  ++transition_;
  hiding_ = false;
  node()->SetActive(false);
  SetInteractable(false);
}

void CanvasTransitionAnimator::SetInteractable(bool interactable) {
  if (auto* group = Group()) {
    group->interactable = interactable;
    group->blocksRaycasts = interactable;
  }
}

Routine CanvasTransitionAnimator::ShowRoutine() {
  const uint64_t transition = ++transition_;
  hiding_ = false;
  SetInteractable(true);
  auto* group = Group();
  if (!group || group->alpha == 1.0f) co_return;
  group->alpha = 0;
  if (animationType == AnimationType::Fade) {
    co_await Fade(true, transition);
  } else {
    group->alpha = 1;  // shown without a fade, not left invisible
  }
}

Routine CanvasTransitionAnimator::HideRoutine(bool deactivateOnFinish) {
  const uint64_t transition = ++transition_;
  hiding_ = true;
  hideFrame_ = engine::Time::frameCount();
  Ref<CanvasTransitionAnimator> self = this;
  SetInteractable(false);
  if (animationType == AnimationType::Fade) co_await Fade(false, transition);
  if (!self || Superseded(transition)) co_return;
  hiding_ = false;
  if (deactivateOnFinish) node()->SetActive(false);
}

Routine CanvasTransitionAnimator::FadeIn() { return Fade(true, 0); }

Routine CanvasTransitionAnimator::FadeOut() { return Fade(false, 0); }

Routine CanvasTransitionAnimator::Fade(bool in, uint64_t transition) {
  Ref<CanvasTransitionAnimator> self = this;
  const float length = animationTime;
  if (length <= 0) {
    // No time to fade in: jump to the end rather than leave a shown screen invisible.
    if (auto* group = Group()) group->alpha = in ? 1.0f : 0.0f;
    co_return;
  }
  float elapsed = 0;
  while (elapsed < length) {
    if (!self || Superseded(transition)) co_return;
    auto* group = Group();
    if (!group) co_return;
    elapsed += engine::Time::deltaTime();
    const float t = std::clamp(elapsed / length, 0.0f, 1.0f);
    group->alpha = in ? t : 1.0f - t;
    co_await engine::NextFrame{};
  }
}
