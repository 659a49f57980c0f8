/*
 * Fades a widget from transparent through white to its own colour on enabling, with target_
 * holding that colour so OnDisable can restore it if the fade is cut short.
 */
#include "progress/result_image_pixel_animation.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "progress/result_image.h"

void ResultImagePixelAnimation::OnEnable() {
  if (!widget) widget = GetComponent<engine::Graphic>();
  if (!widget) return;
  // Alpha is forced to 1, so a widget authored transparent still ends up opaque.
  target_ = widget->color.WithAlpha(1);
  fading_ = true;
  fade_ = StartRoutine(Fade());
}

void ResultImagePixelAnimation::OnDisable() {
  // A fade cut short would leave a half-white colour for the next show to read.
  if (!fading_) return;
  fading_ = false;
  fade_.Stop();
  if (engine::Graphic* g = widget.Get()) g->color = target_;
}

engine::Routine ResultImagePixelAnimation::Fade() {
  const engine::Color target = target_;
  float elapsed = 0;
  while (elapsed < animationTime) {
    elapsed += engine::Time::deltaTime();
    const float t = animationTime > 0 ? std::min(1.f, elapsed / animationTime) : 1.f;
    if (engine::Graphic* g = widget.Get()) g->color = ResultImage::GetPixelColor(target, t);
    co_await engine::NextFrame{};
  }
  // From here on OnDisable leaves the widget's colour alone.
  fading_ = false;
}
