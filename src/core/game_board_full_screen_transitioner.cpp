/*
 * Blends the board's position and scale and the clue areas' alpha from their current values to one
 * of two fixed poses. SetFullscreenMode stops a running transition, then starts a routine or
 * applies the target at once. The flag changes at the call, so IsFullScreen tells the goal, not
 * what is on screen yet.
 */
#include "core/game_board_full_screen_transitioner.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/fade_group.h"

GameBoardFullScreenTransitioner::Pose GameBoardFullScreenTransitioner::Current() const {
  Pose pose;
  pose.position = node()->rect.anchoredPosition;
  pose.scale = node()->rect.scale;
  pose.alpha = hHintGroup ? hHintGroup->alpha : 1.f;
  return pose;
}

void GameBoardFullScreenTransitioner::Apply(const Pose& pose) {
  node()->rect.anchoredPosition = pose.position;
  node()->rect.scale = pose.scale;
  if (auto* h = hHintGroup.Get()) h->alpha = pose.alpha;
  if (auto* v = vHintGroup.Get()) v->alpha = pose.alpha;
}

void GameBoardFullScreenTransitioner::SetFullscreenMode(bool fullscreen, bool animated) {
  Pose target;
  target.position = fullscreen ? fullScreenAnchoredPosition : defaultAnchoredPosition;
  target.scale = fullscreen ? fullScreenScale : engine::Vector2{1, 1};
  target.alpha = fullscreen ? 0.f : 1.f;
  isFullScreen = fullscreen;
  // A transition still running would otherwise keep pulling toward its old target.
  transition_.Stop();
  if (animated && isActiveAndEnabled()) {
    transition_ = StartRoutine(Transition(Current(), target));
  } else {
    Apply(target);
  }
}

engine::Routine GameBoardFullScreenTransitioner::Transition(Pose from, Pose to) {
  float elapsed = 0;
  // With animTime 0.17 and 0.085 elapsed, t is 0.5 and a scale going from 1 to 1.2524 stands at
  // 1.1262. An animTime of 0 skips the loop and goes straight to the last Apply.
  while (elapsed < animTime) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    const float t = animTime > 0 ? std::min(1.f, elapsed / animTime) : 1.f;
    Pose pose;
    pose.position = engine::Vector2::Lerp(from.position, to.position, t);
    pose.scale = engine::Vector2::Lerp(from.scale, to.scale, t);
    pose.alpha = engine::math::Lerp(from.alpha, to.alpha, t);
    Apply(pose);
  }
  Apply(to);
}
