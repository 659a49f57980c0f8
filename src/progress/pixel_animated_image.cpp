#include "progress/pixel_animated_image.h"

#include <algorithm>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/ui/texture_image.h"

namespace {

// Pictures waiting to be composed this frame. One handler on the frame loop
// serves all of them, so a frame composes each dirty picture exactly once.
std::vector<engine::Ref<PixelAnimatedImage>>& Pending() {
  static std::vector<engine::Ref<PixelAnimatedImage>> pending;
  return pending;
}

void EnsureComposeHook() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  engine::FrameLoop::onBeforeDraw().Add([] { PixelAnimatedImage::ComposeDirtyImages(); });
}

}  // namespace

PixelAnimatedImage::~PixelAnimatedImage() = default;

void PixelAnimatedImage::Awake() {
  EnsureComposeHook();
  if (!image) image = GetComponent<engine::TextureImage>();
}

void PixelAnimatedImage::SetImage(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  resultTexture_ = std::make_shared<engine::Texture>(width, height, engine::Color::Clear());
  resultTexture_->filterMode = engine::FilterMode::Point;
  resultTexture_->name = "PixelAnimatedImage";
  finalPixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), engine::Color::Clear());
  SetDirty();
  if (engine::TextureImage* widget = image.Get()) widget->texture = resultTexture_;
}

PixelAnimatedImage::PixelLayer PixelAnimatedImage::CreatePixelLayer() {
  auto layer = std::make_shared<std::vector<engine::Color>>(finalPixels_.size(), engine::Color::Clear());
  overridePixels_.push_back(layer);
  return layer;
}

void PixelAnimatedImage::DisposePixelLayer(const PixelLayer& layer) {
  auto it = std::find(overridePixels_.begin(), overridePixels_.end(), layer);
  if (it != overridePixels_.end()) overridePixels_.erase(it);
  SetDirty();
}

void PixelAnimatedImage::SetDirty() {
  if (isDirty_) return;
  isDirty_ = true;
  EnsureComposeHook();
  Pending().emplace_back(this);
}

engine::Vector2Int PixelAnimatedImage::UnravelIndex(int i, int /*height*/, int width) {
  if (width <= 0) return {0, 0};
  return {i % width, i / width};
}

float PixelAnimatedImage::CompositeColorComponent(float c1, float a1, float c2, float a2, float a) {
  if (a == 0) return 0;
  return (c2 * a2 + c1 * a1 * (1 - a2)) / a;
}

engine::Color PixelAnimatedImage::CompositeColor(engine::Color argb1, engine::Color argb2) {
  const float a = CompositeAlpha(argb1.a, argb2.a);
  return {CompositeColorComponent(argb1.r, argb1.a, argb2.r, argb2.a, a),
          CompositeColorComponent(argb1.g, argb1.a, argb2.g, argb2.a, a),
          CompositeColorComponent(argb1.b, argb1.a, argb2.b, argb2.a, a), a};
}

float PixelAnimatedImage::IntervalProgress(float start, float length, float elapsed) {
  if (length <= 0) return elapsed >= start ? 1.f : 0.f;
  return engine::math::Clamp01((elapsed - start) / length);
}

void PixelAnimatedImage::ApplyPixelsToTexture() {
  isDirty_ = false;
  ++composeCount_;
  if (!overridePixels_.empty()) {
    const size_t n = finalPixels_.size();
    for (size_t i = 0; i < n; ++i) {
      engine::Color c = engine::Color::Clear();
      for (const PixelLayer& layer : overridePixels_) {
        // A layer made for a picture of another size (an effect that outlived
        // its level) cannot be placed on this one; it is left out.
        if (layer->size() != n) continue;
        c = CompositeColor(c, (*layer)[i]);
      }
      finalPixels_[i] = c;
    }
  }
  if (resultTexture_) {
    resultTexture_->SetPixels(finalPixels_);
    resultTexture_->Apply();
  }
}

void PixelAnimatedImage::ComposeDirtyImages() {
  auto& pending = Pending();
  if (pending.empty()) return;
  // Swap out first: composing never marks dirty, but stay safe if it ever does.
  std::vector<engine::Ref<PixelAnimatedImage>> now;
  now.swap(pending);
  for (auto& ref : now)
    if (PixelAnimatedImage* image = ref.Get(); image && image->isDirty_) image->ApplyPixelsToTexture();
  // Hand the buffer back so the next frame reuses its room.
  now.clear();
  if (pending.empty()) pending.swap(now);
}

void PixelAnimatedImage::ShowPicture() {
  if (engine::TextureImage* widget = image.Get()) {
    widget->texture = resultTexture_;
    widget->color = engine::Color::White();
  }
}
