/*
 * Runs a popup's opening and closing motions as routines that step once per frame and draw each
 * step through Apply. OnEnable starts In; PlayOutAndDestroy stops it and starts Out, which
 * destroys the node at its end. closing_ is never cleared, so a closing popup cannot begin to open
 * again.
 */
#include "ui/popup_transition.h"

#include <algorithm>

#include "engine/time.h"
#include "helpers/easing_function.h"

namespace {
float EaseOut(float t) { return EasingFunction::EaseOutCubic(0, 1, std::clamp(t, 0.0f, 1.0f)); }
}  // namespace

void PopupTransition::OnEnable() {
  // The card grows and fades as one piece: drawn once, then moved as one picture.
  if (auto* g = cardGroup.Get()) g->drawAsLayer = true;
  if (closing_) return;
  StartRoutine(In());
}

void PopupTransition::OnDisable() {
  // A closing popup that is switched off would never finish its motion.
  if (closing_ && node() && !node()->IsBeingDestroyed()) engine::Node::Destroy(node());
}

void PopupTransition::Apply(float dimShare, float cardShare) {
  if (auto* d = dim.Get()) d->SetAlpha(dimAlpha * dimShare);
  if (auto* c = card.Get()) {
    // A share of 0 gives 0.96, 0.5 gives 0.98 and 1 gives full size.
    const float s = START_SCALE + (1 - START_SCALE) * cardShare;
    c->rect.scale = {s, s};
  }
  if (auto* g = cardGroup.Get()) g->alpha = cardShare;
}

engine::Routine PopupTransition::In() {
  float elapsed = 0;
  Apply(0, 0);
  while (elapsed < IN_TIME) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::unscaledDeltaTime();
    // The dim is done at 0.20 s and stays at 1 through the clamp in EaseOut, while the card runs
    // on to 0.24 s.
    Apply(EaseOut(elapsed / DIM_FADE_TIME), EaseOut(elapsed / IN_TIME));
  }
}

void PopupTransition::PlayOutAndDestroy() {
  if (closing_) return;
  closing_ = true;
  // In has to stop first, or both routines would write the same alphas and scale.
  StopAllRoutines();
  auto* group = GetComponent<engine::FadeGroup>();
  if (!group) group = node()->AddComponent<engine::FadeGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  if (!isActiveAndEnabled()) {
    engine::Node::Destroy(node());
    return;
  }
  StartRoutine(Out());
}

engine::Routine PopupTransition::Out() {
  // From wherever the opening motion got to.
  const float dimFrom = dim ? (dimAlpha > 0 ? dim->Alpha() / dimAlpha : 0) : 0;
  // The group's alpha is the share Apply last wrote, so a popup closed at 0.5 fades from 0.5
  // instead of jumping to 1.
  const float cardFrom = cardGroup ? cardGroup->alpha : 1;
  float elapsed = 0;
  while (elapsed < OUT_TIME) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::unscaledDeltaTime();
    const float left = 1 - EaseOut(elapsed / OUT_TIME);
    Apply(dimFrom * left, cardFrom * left);
  }
  engine::Node::Destroy(node());
}
