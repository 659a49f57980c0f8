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
  // Starts a frame that redraws only `area` (screen pixels, whole pixels) of
  // the last one, which the backend has kept: the area is cleared and every
  // draw of the frame is clipped to it; EndFrame presents as usual. False
  // (and no frame started) when the backend keeps no last frame.
  virtual bool BeginPartialFrame(Color /*clear*/, Rect /*area*/) { return false; }
  // Within a partial frame, with no clip pushed: goes on to another area of
  // the same frame (cleared, and the draws that follow clipped to it), so
  // changes far apart redraw apart. Only where SeveralPartialAreas() says so.
  virtual bool SeveralPartialAreas() const { return false; }
  virtual void NextPartialArea(Color /*clear*/, Rect /*area*/) {}

  // Draws src (texture pixels, origin bottom left) into dst (screen pixels).
  // Textures are uploaded on first use and again when their Version() changes.
  // A negative dst width or height mirrors the picture on that axis (the
  // right-to-left layouts mirror arrows this way). Tint multiplies colour and
  // alpha; alpha is straight.
  virtual void DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint) = 0;
  // Nine-slice when the sprite has a border, else a plain stretch. `scale` is
  // screen pixels per sprite pixel for the border widths; borders that do not
  // fit shrink in proportion.
  virtual void DrawSprite(const Sprite& sprite, Rect dst, Color tint, float scale = 1.f) = 0;
  virtual void FillRect(Rect dst, Color color) = 0;
  // Draws an off-screen picture like a texture (src in its pixels, origin bottom left).
  virtual void DrawRenderTexture(RenderTexture& /*picture*/, Rect /*src*/, Rect /*dst*/, Color /*tint*/) {}
  // Clears the whole current target (screen or picture), ignoring clips.
  virtual void Clear(Color /*color*/) {}

  // Rectangular clipping, intersected with the current clip (masks).
  virtual void PushClip(Rect screenRect) = 0;
  virtual void PopClip() = 0;

  // Draw into an off-screen picture instead of the screen until reset (nullptr).
  virtual void SetTarget(RenderTexture* target) = 0;

  // Reads the last finished frame back (RGBA, bottom row first).
  virtual std::shared_ptr<Texture> ReadPixels() = 0;
  // Reads an off-screen picture back (RGBA, bottom row first, premultiplied
  // where it was drawn onto clear); nullptr when the backend cannot.
  virtual std::shared_ptr<Texture> ReadRenderTexture(RenderTexture& /*picture*/) { return nullptr; }
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;

  virtual Vector2Int OutputSize() const = 0;

  // The game has gone idle: let go of what drawing can make again once it
  // resumes (ready-made scaled copies, scratch buffers). Pixels stay the same.
  virtual void ReleaseIdleMemory() {}

  // The last frame drew something moving from a near copy instead of
  // exactly; once the motion stops, that frame must be drawn again exactly.
  virtual bool WantsExactRedraw() const { return false; }
};

}  // namespace engine
