/*
 * Keeps the on state of one heart and passes it to the animator, and can also fade the filled
 * picture by code, one step per frame.
 */
#include "core/life_indicator_icon.h"

#include <algorithm>

#include "engine/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"

void LifeIndicatorIcon::SetOn(bool on) {
  // Stored even without an animator, since OnEnable and isOn() read it.
  isOn_ = on;
  if (auto* a = animator.Get()) a->SetBool("On", on);
}

void LifeIndicatorIcon::OnEnable() {
  // An animator resets when disabled; give it the stored value again.
  if (auto* a = animator.Get()) a->SetBool("On", isOn_);
}

void LifeIndicatorIcon::TurnOffAnimation(float t) {
  engine::Graphic* picture = filled.Get();
  if (!picture) return;
  const engine::Color red{1, 0, 0, 1};
  // At t = 0.75 the colour is halfway from red to clear; the cap holds it at clear when a frame
  // overshoots t = 1.
  picture->color = t < 0.5f ? red : engine::Color::Lerp(red, engine::Color::Clear(), std::min(1.f, (t - 0.5f) / 0.5f));
}

engine::Routine LifeIndicatorIcon::TurnOffRoutine() {
  float elapsed = 0;
  while (elapsed < animationTime) {
    // Time is added before drawing, so the last pass has t of at least 1 and ends fully clear.
    elapsed += engine::Time::deltaTime();
    TurnOffAnimation(animationTime > 0 ? elapsed / animationTime : 1.f);
    co_await engine::NextFrame{};
  }
}
