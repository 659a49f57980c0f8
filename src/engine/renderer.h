#pragma once
// Immediate-mode drawing of textured quads in screen pixels (origin bottom
// left, y up). The UI pass walks the scene tree and calls this; backends
// implement it on SDL_Renderer (GPU in a window, software when headless).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

class RenderTexture;

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void BeginFrame(Color clear) = 0;
  virtual void EndFrame() = 0;  // presents

  // Draws src (texture pixels, origin bottom left) into dst (screen pixels).
  // Textures are uploaded on first use and again when their Version() changes.
  virtual void DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint) = 0;
  // Nine-slice when the sprite has a border, else a plain stretch.
  virtual void DrawSprite(const Sprite& sprite, Rect dst, Color tint, float scale = 1.f) = 0;
  virtual void FillRect(Rect dst, Color color) = 0;

  // Rectangular clipping, intersected with the current clip (masks).
  virtual void PushClip(Rect screenRect) = 0;
  virtual void PopClip() = 0;

  // Draw into an off-screen picture instead of the screen until reset (nullptr).
  virtual void SetTarget(RenderTexture* target) = 0;

  // Reads the last finished frame back (RGBA, bottom row first).
  virtual std::shared_ptr<Texture> ReadPixels() = 0;
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;

  virtual Vector2Int OutputSize() const = 0;
};

}  // namespace engine
