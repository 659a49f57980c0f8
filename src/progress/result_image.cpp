/*
 * Writes the solved picture into one pixel layer, frame by frame. ShowResult replaces the old
 * layer and starts the routine, which derives each cell's progress from its ring around the centre
 * and marks the picture dirty for the base class to compose.
 */
#include "progress/result_image.h"

#include <algorithm>
#include <cstdlib>

#include "engine/time.h"
#include "ui/sfx.h"

engine::Color ResultImage::GetPixelColor(engine::Color finalColor, float t) {
  if (t < 0.5f) return engine::Color::Lerp(engine::Color::Clear(), engine::Color::White(), t / 0.5f);
  return engine::Color::Lerp(engine::Color::White(), finalColor, (t - 0.5f) / 0.5f);
}

engine::RoutineHandle ResultImage::ShowResult(const Level& level, engine::Vector2Int center) {
  SFX::Play("level-complete-board-filling");
  // Has to precede CreatePixelLayer, which takes the layer's length from the resized picture.
  SetImage(level.size.x, level.size.y);
  if (pixels_) DisposePixelLayer(pixels_);
  pixels_ = CreatePixelLayer();
  ShowPicture();
  return StartRoutine(ShowResultRoutine(level, center));
}

engine::Routine ResultImage::ShowResultRoutine(Level level, engine::Vector2Int center) {
  const PixelLayer layer = pixels_;
  const float L = individualLayerAnimationTime;
  const float D = L * offset;
  const int w = level.size.x;
  const int h = level.size.y;
  // On a 5 × 5 level with centre (2, 2), far is 3, D is 0.5 * 0.15 = 0.075 and T is 0.725. The
  // outermost ring, 2, is done at 0.65, so every cell reaches its final colour before the loop
  // ends.
  const int far = std::max({w - center.x, center.x, h - center.y, center.y});
  const float T = D * static_cast<float>(far) + L;
  const int count = std::min(w * h, layer ? static_cast<int>(layer->size()) : 0);
  float elapsed = 0;
  while (elapsed < T) {
    elapsed += engine::Time::deltaTime();
    for (int i = 0; i < count; ++i) {
      const int x = i % w;
      const int y = i / w;
      const int ring = std::max(std::abs(x - center.x), std::abs(y - center.y));
      (*layer)[static_cast<size_t>(i)] =
          GetPixelColor(level.pixels[static_cast<size_t>(x)][static_cast<size_t>(y)],
                        IntervalProgress(D * static_cast<float>(ring), L, elapsed));
    }
    SetDirty();
    co_await engine::NextFrame{};
  }
}

void ResultImage::ClearImage() {
  if (!pixels_ || pixels_->empty()) return;
  std::fill(pixels_->begin(), pixels_->end(), engine::Color::Clear());
  SetDirty();
}
