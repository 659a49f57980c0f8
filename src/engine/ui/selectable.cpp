/*
 * Turns pointer events and the interactable flags into one state, then shows it as a colour fade
 * and a press scale. The handlers apply a change at once; Update checks again each frame, because
 * a flag or a fade group can change without an event, and moves the scale along.
 */
#include "engine/ui/selectable.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && FadeGroup::AllowsInteraction(node()); }

Selectable::State Selectable::CurrentState() const { return StateFor(IsInteractable()); }

Selectable::State Selectable::StateFor(bool interactable) const {
  if (!interactable) return State::Disabled;
  // A press dragged off the control loses the pressed look but is remembered, so moving back in
  // shows it again.
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
  // Cleared first, so that StepScale aims for rest and restores the original scale in one step.
  pointerDown_ = false;
  pointerInside_ = false;
  StepScale(true);
  ApplyState(true);
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  ApplyState(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pointerDown_ = false;
  ApplyState(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
  ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
  ApplyState(false);
}

void Selectable::Update() {
  // Once a frame: it climbs every fade group above.
  const bool interactable = IsInteractable();
  // Forgets the press, so the control does not come back as pressed when it is interactable again.
  if (!interactable) pointerDown_ = false;
  ApplyState(false, StateFor(interactable));
  StepScale(false);
}

void Selectable::ApplyState(bool instant, State s) {
  // Update calls this each frame; without this check the fade would keep restarting.
  if (appliedOnce_ && s == applied_ && !instant) return;
  applied_ = s;
  appliedOnce_ = true;
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (s) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.f : colors.fadeDuration);
}

void Selectable::StepScale(bool instant) {
  // If scaleOnPress is switched off halfway, the steps go on until the scale is back at rest.
  if (!scaleOnPress && scaleProgress_ == 0) return;
  Node* target = scaleTarget ? scaleTarget.Get() : node();
  if (!target) return;
  float goal = (scaleOnPress && IsPressed()) ? 1.f : 0.f;
  if (scaleProgress_ == goal) return;
  // Taken only from rest: in mid-press the scale is already reduced, and repeated presses would
  // shrink the node further.
  if (scaleProgress_ == 0) restScale_ = target->rect.scale;
  float step = (instant || scaleDuration <= 0) ? 1.f : Time::unscaledDeltaTime() / scaleDuration;
  scaleProgress_ = math::MoveTowards(scaleProgress_, goal, step);
  // Ease out: most of the travel early, as a press should feel.
  float t = 1 - (1 - scaleProgress_) * (1 - scaleProgress_);
  // With the defaults, 0.03 s after the press progress is 1/3, t about 0.56 and k about 0.983.
  float k = math::Lerp(1.f, pressedScale, t);
  target->rect.scale = restScale_ * k;
  FrameLoop::KeepAwake(0.1f);
}

}  // namespace engine
