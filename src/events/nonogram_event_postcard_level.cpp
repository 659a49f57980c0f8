/*
 * Shows one tile in its current state by changing its group's alpha, icon and disc. SetState
 * records the state, then calls Apply at once or, for an animated change on an active node, starts
 * StateRoutine. The routine takes time only for LastCompleted and ends with the alpha of 0 that
 * Apply would give.
 */
#include "events/nonogram_event_postcard_level.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/random.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"

namespace {
// The whole part of h * 6 picks the sector and f is the way through it: h 0.5, s 0.5, v 1 gives
// sector 3 and {0.5, 1, 1}. An h of exactly 1 gives 6, which % 6 brings back to sector 0.
engine::Color FromHsv(float h, float s, float v) {
  const float i = std::floor(h * 6), f = h * 6 - i;
  const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}
}  // namespace

void NonogramEventPostcardLevel::Start() {
  if (!background) return;
  const float h = engine::Random::Range(0.f, 1.f);
  // The authored range can narrow the pastel limits but not widen them: 0.1 to 0.5 becomes 0.2 to
  // 0.5.
  const float s = engine::Random::Range(std::max(0.2f, saturationRange.x), std::min(0.6f, saturationRange.y));
  const float v = engine::Random::Range(std::max(0.7f, valueRange.x), std::min(1.f, valueRange.y));
  background->color = FromHsv(h, s, v);
}

void NonogramEventPostcardLevel::SetState(NonogramEventPostcardLevelState state, bool animated) {
  state_ = state;
  if (animated && node()->activeInHierarchy()) {
    // A routine still waiting would otherwise hide the tile later, whatever its new state.
    routine_.Stop();
    routine_ = StartRoutine(StateRoutine(state));
    return;
  }
  Apply(state);
}

void NonogramEventPostcardLevel::Apply(NonogramEventPostcardLevelState state) {
  using S = NonogramEventPostcardLevelState;
  engine::FadeGroup* g = group.Get();
  switch (state) {
    case S::Completed:
    case S::LastCompleted:
      if (g) g->alpha = 0;
      break;
    case S::Current:
    case S::NewCurrent:
      if (g) g->alpha = 1;
      if (Icon) Icon->sprite = spriteCurrent, Icon->color = currentTint;
      if (currentDisc) currentDisc->SetActive(true);
      break;
    case S::Locked:
      if (g) g->alpha = 1;
      if (Icon) Icon->sprite = spriteLocked, Icon->color = lockedTint;
      if (currentDisc) currentDisc->SetActive(false);
      break;
  }
}

engine::Routine NonogramEventPostcardLevel::StateRoutine(NonogramEventPostcardLevelState state) {
  if (state != NonogramEventPostcardLevelState::LastCompleted) {
    Apply(state);
    co_return;
  }
  if (engine::Canvas* c = canvas.Get()) {
    c->overrideSorting = true;
    c->sortOrder = RAISED_SORT_ORDER;
  }
  if (engine::Image* b = background.Get()) {
    b->SetTexture(levelTexture);
    // White replaces the random pastel that Start gave the plain tile.
    b->color = engine::Color::White();
  }
  if (Icon) Icon->node()->SetActive(false);
  if (currentDisc) currentDisc->SetActive(false);
  co_await engine::Seconds{0.35f};
  // Each ref is read again after a wait, because the component may be gone by then.
  if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
  co_await engine::Seconds{1.f};
  if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
  if (engine::FadeGroup* g = group.Get()) g->alpha = 0;
}

std::string NonogramEventPostcardLevel::DebugText() const {
  // Indexed by the enum's value, so the order must match its declaration.
  static const char* NAMES[] = {"Completed", "LastCompleted", "Current", "NewCurrent", "Locked"};
  const float alpha = group ? group->alpha : 1.f;
  return std::string(NAMES[static_cast<int>(state_)]) + ", alpha " + (alpha <= 0 ? "0" : alpha >= 1 ? "1" : "part");
}
