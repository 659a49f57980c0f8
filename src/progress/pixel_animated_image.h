#pragma once
// A small picture, one pixel per board cell, shown scaled up without
// smoothing. Its colours are the "over" composite of a stack of colour layers
// that effects write every frame; a dirty picture is composed and uploaded
// once per frame, after all game code, however many effects wrote to it.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace engine {
class TextureImage;
}

class PixelAnimatedImage : public engine::Component {
 public:
  // One colour per pixel, row-major, bottom row first. Effects keep the
  // handle and write through it; the stack owns the order.
  using PixelLayer = std::shared_ptr<std::vector<engine::Color>>;

  ~PixelAnimatedImage() override;

  // New picture of that size (point filtered), transparent; existing layers stay.
  virtual void SetImage(int width, int height);
  // A new transparent layer as long as finalPixels, on top of the stack.
  PixelLayer CreatePixelLayer();
  void DisposePixelLayer(const PixelLayer& layer);
  void SetDirty();

  static engine::Vector2Int UnravelIndex(int i, int height, int width);
  static engine::Vector2Int UnravelIndexToVector(int i, int height, int width) { return UnravelIndex(i, height, width); }
  static int FlattenIndex(int x, int y, int width) { return x + y * width; }

  // Composes the layers into finalPixels (when there are any) and uploads.
  void ApplyPixelsToTexture();

  static float CompositeAlpha(float a1, float a2) { return 1 - (1 - a1) * (1 - a2); }
  static float CompositeColorComponent(float c1, float a1, float c2, float a2, float a);
  // argb1 below, argb2 above; straight alpha.
  static engine::Color CompositeColor(engine::Color argb1, engine::Color argb2);
  // Progress of `elapsed` through [start, start + length]: 0 before, 1 after.
  static float IntervalProgress(float start, float length, float elapsed);

  // Composes every dirty picture now. The frame loop does this before drawing.
  static void ComposeDirtyImages();

  const engine::TexturePtr& resultTexture() const { return resultTexture_; }
  const std::vector<engine::Color>& finalPixels() const { return finalPixels_; }
  const std::vector<PixelLayer>& overridePixels() const { return overridePixels_; }
  bool isDirty() const { return isDirty_; }
  int Width() const { return resultTexture_ ? resultTexture_->width() : 0; }
  int Height() const { return resultTexture_ ? resultTexture_->height() : 0; }
  // How many times this picture was composed; lets tests hold the once-per-frame rule.
  int ComposeCount() const { return composeCount_; }

  // Where the picture is shown; taken from the same node when left empty.
  engine::Ref<engine::TextureImage> image;

  // Shows the picture in `image`, tinted white so its colours come through unchanged.
  void ShowPicture();

 protected:
  void Awake() override;

 private:
  engine::TexturePtr resultTexture_;
  std::vector<engine::Color> finalPixels_;
  std::vector<PixelLayer> overridePixels_;
  bool isDirty_ = false;
  int composeCount_ = 0;
};
