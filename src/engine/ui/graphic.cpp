/*
 * Works out a graphic's draw colour as its own colour times a transition tint, with the group
 * alpha multiplied in last. The tint is computed from the unscaled clock whenever it is asked for,
 * so nothing has to step it each frame.
 */
#include "engine/ui/graphic.h"

#include "engine/frame_loop.h"
#include "engine/time.h"

namespace engine {

void Graphic::CrossFadeColor(Color target, float duration) {
  if (target == fadeTo_ && !CrossFading()) return;
  // Must be read before the fade fields change: an interrupted fade then goes on from the tint now
  // showing, without a jump.
  fadeFrom_ = CrossFadeTint();
  fadeTo_ = target;
  fadeStart_ = Time::unscaledTimeAsDouble();
  fadeDuration_ = duration > 0 ? duration : 0;
  // Frames must keep coming while the tint moves, even with no other activity.
  if (fadeDuration_ > 0) FrameLoop::KeepAwake(fadeDuration_ + 0.05f);
}

bool Graphic::CrossFading() const {
  return fadeDuration_ > 0 && Time::unscaledTimeAsDouble() < fadeStart_ + fadeDuration_;
}

Color Graphic::CrossFadeTint() const {
  if (fadeDuration_ <= 0) return fadeTo_;
  float t = static_cast<float>((Time::unscaledTimeAsDouble() - fadeStart_) / fadeDuration_);
  if (t >= 1) return fadeTo_;
  return Color::Lerp(fadeFrom_, fadeTo_, math::Clamp01(t));
}

Color Graphic::FinalColor(float groupAlpha) const {
  Color c = color * CrossFadeTint();
  c.a *= groupAlpha;
  return c;
}

}  // namespace engine
