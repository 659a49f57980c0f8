#pragma once
// A renderer that draws nothing: logic-only test runs, and backends whose
// real renderer could not be made (the game keeps running, just unseen).
#include "engine/reference_screen.h"
#include "engine/renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(Vector2Int size = REFERENCE_SCREEN) : size_(size) {}
  void BeginFrame(Color) override {}
  void EndFrame() override {}
  void DrawTexture(const Texture&, Rect, Rect, Color) override {}
  void DrawSprite(const Sprite&, Rect, Color, float) override {}
  void FillRect(Rect, Color) override {}
  void PushClip(Rect) override {}
  void PopClip() override {}
  void SetTarget(RenderTexture*) override {}
  std::shared_ptr<Texture> ReadPixels() override { return nullptr; }
  bool SaveScreenshot(const std::string&) override { return false; }
  Vector2Int OutputSize() const override { return size_; }

 private:
  Vector2Int size_;
};

}  // namespace engine
