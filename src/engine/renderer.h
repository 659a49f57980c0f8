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

  // Layers: a subtree that fades or scales as one (a popup's card, a screen
  // fading out) is drawn once into memory and then blended as one picture on
  // each frame of its motion. Between BeginLayer and EndLayer every draw goes
  // into layer `id` (a new id, or one to draw anew) instead of the screen,
  // within `area` (screen pixels, cleared first; the draws keep their screen
  // coordinates). EndLayer is false when some draw could not go into the
  // layer: it is dropped, and the subtree has to be drawn directly.
  virtual bool SupportsLayers() const { return false; }
  virtual bool BeginLayer(uint64_t /*id*/, Rect /*area*/) { return false; }
  virtual bool EndLayer() { return false; }
  // Still held (layers not drawn for a while, and all of them once idle, go).
  virtual bool HasLayer(uint64_t /*id*/) const { return false; }
  virtual void ReleaseLayer(uint64_t /*id*/) {}
  // Blends the layer's `src` (screen pixels where it was drawn) into `dst`,
  // nearest pixel, faded by `alpha`: one "over" of the composed subtree.
  virtual void DrawLayer(uint64_t /*id*/, Rect /*src*/, Rect /*dst*/, float /*alpha*/) {}

  // The last frame drew something moving from a near copy instead of
  // exactly; once the motion stops, that frame must be drawn again exactly.
  virtual bool WantsExactRedraw() const { return false; }
};

}  // namespace engine
