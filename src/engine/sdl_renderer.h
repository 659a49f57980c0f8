#pragma once
// The Renderer on SDL_Renderer, shared by the window backend (GPU, or SDL's
// software renderer as a fallback) and the headless one (software renderer
// into a surface). Callers speak screen pixels with the origin bottom left;
// the flip to SDL's top-left origin happens here and nowhere else.
//
// Textures are uploaded on first use as ARGB8888 and kept in a cache keyed by
// the Texture's address and Version() (versions are unique across textures);
// entries not drawn for a while are dropped. Blending is straight alpha
// (SDL_BLENDMODE_BLEND); tint goes through colour and alpha modulation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

namespace pixel_scaler {
struct Job;
}

class SdlRenderer final : public Renderer {
 public:
  // Draws with `renderer` (not owned; it must outlive this object).
  // `readableAfterPresent`: the frame can still be read back after
  // EndFrame (true for a software renderer drawing into a surface).
  SdlRenderer(SDL_Renderer* renderer, bool readableAfterPresent);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void BeginFrame(Color clear) override;
  void EndFrame() override;
  bool BeginPartialFrame(Color clear, Rect area) override;
  bool SeveralPartialAreas() const override { return true; }
  void NextPartialArea(Color clear, Rect area) override;
  void DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint) override;
  void DrawSprite(const Sprite& sprite, Rect dst, Color tint, float scale = 1.f) override;
  void FillRect(Rect dst, Color color) override;
  void DrawRenderTexture(RenderTexture& picture, Rect src, Rect dst, Color tint) override;
  void Clear(Color color) override;
  void PushClip(Rect screenRect) override;
  void PopClip() override;
  void SetTarget(RenderTexture* target) override;
  std::shared_ptr<Texture> ReadPixels() override;
  std::shared_ptr<Texture> ReadRenderTexture(RenderTexture& picture) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  Vector2Int OutputSize() const override;

  // A GPU back buffer is undefined once presented, so on the GPU the screen
  // is drawn into a layer (a picture the size of the screen) that is copied
  // to the back buffer at EndFrame: the last frame stays, for partial frames
  // and ReadPixels. Without target support (or with the layer off) this
  // keeps a copy of each frame for ReadPixels instead (costly; screenshots).
  // Off unless asked for; the window backend asks for it on the GPU.
  void SetKeepFrameCopy(bool keep) { keepFrameCopy_ = keep; }
  void SetScreenLayer(bool on);

  // Cached textures not drawn for this many frames are released.
  void SetCacheFrames(int frames) { cacheFrames_ = frames; }
  void ReleaseCachedTextures();
  void ReleaseIdleMemory() override;

  // Software renderer only: SDL's blitter is slow at scaling and at colour
  // modulation, so a texture drawn the same way (same source, size, tint) on
  // two frames running gets a ready-made copy at its drawn size and colour.
  // On by default; off shows SDL's own path (tests compare the two).
  void SetPrescaledCopies(bool on) { prescale_ = on; }

  // Software renderer drawing into a surface of ours (headless) or a
  // window's own pixels: the blends SDL does one channel at a time (faded
  // copies, blended fills, alpha edges) are then done straight into the
  // surface, with the same words. Each kind is used only where a check
  // against this SDL gave the same words; the others stay with SDL. Null:
  // every draw goes through SDL.
  void SetScreenSurface(SDL_Surface* surface);
  // The same for a software renderer on `window`: the window's surface is
  // looked up at the start of every frame, since a resize replaces it.
  void SetScreenWindow(SDL_Window* window);

  struct Stats {
    int drawCalls = 0;  // textured or filled quads sent this frame
    int uploads = 0;    // texture uploads this frame
    int prescaledDraws = 0;  // draws served by a ready-made copy (software renderer)
    size_t cachedTextures = 0;
    size_t prescaledCopies = 0;
  };
  const Stats& FrameStats() const { return stats_; }
  // What the caches hold now (counted on the call; for memory reports).
  struct CacheFigures {
    size_t textures = 0;
    size_t textureBytes = 0;    // uploaded copies, 4 bytes a pixel
    size_t prescaledBytes = 0;  // ready-made scaled copies
  };
  CacheFigures HeldFigures() const;

  bool WantsExactRedraw() const override { return approximate_; }

  // Layers live in memory of ours, so only where every draw has a fast path
  // of ours (the headless software renderer with its blends checked).
  bool SupportsLayers() const override;
  bool BeginLayer(uint64_t id, Rect area) override;
  bool EndLayer() override;
  bool HasLayer(uint64_t id) const override { return layers_.count(id) != 0; }
  void ReleaseLayer(uint64_t id) override { layers_.erase(id); }
  void DrawLayer(uint64_t id, Rect src, Rect dst, float alpha) override;

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    int64_t lastUsedFrame = 0;
    int scaleMode = -1;
  };
  struct VariantKey {
    const Texture* texture;
    uint64_t version;
    int sx, sy, sw, sh, w, h;
    uint32_t tint;
    uint8_t filter, flip;
    bool operator==(const VariantKey&) const = default;
  };
  struct VariantHash {
    size_t operator()(const VariantKey& k) const;
  };
  struct Variant {
    SDL_Texture* texture = nullptr;
    int64_t lastUsedFrame = 0;
    size_t pixels = 0;
    bool opaque = false;  // every pixel opaque: copied without blending when not faded
    // One pixel wide: the copy of a one-texel-wide source (a gradient strip
    // stretched across the screen), whose rows are each one word. Its first
    // column stands for all of them, a screen's height of words instead of
    // a screen of them.
    bool column = false;
  };
  // A picture's latest copy, by its key without a size, and how many frames
  // running it has been drawn at a new size (moving).
  struct Anchor {
    VariantKey key{};
    bool haveKey = false;
    int movingFrames = 0;
    int64_t lastMovingFrame = -2;
  };
  // Draws through a ready-made copy when that pays; false: draw the usual way.
  bool DrawPrescaled(const Texture& texture, Rect src, Rect dst, Color tint);
  // Draws a moving picture from its anchor's copy at a near size (and near
  // tint), nearest pixel; false when there is none.
  bool DrawResampled(const Anchor& anchor, SDL_Rect d, uint32_t tint, uint8_t alpha8);
  bool HasOtherVersions(const Texture& texture) const;
  // The copy for `key` (its texture null when SDL could not make one).
  Variant MakeVariant(const Texture& texture, const VariantKey& key);
  // The scaler's job that makes the copy of this key.
  static pixel_scaler::Job ScaleJob(const Texture& texture, const VariantKey& key);
  // The copy's pixels x0.. x0+w, y0.. y0+h (rows from the top) into out;
  // returns every pixel ANDed (its top byte is 0xFF when all are opaque).
  uint32_t ScaleInto(const Texture& texture, const VariantKey& key, int x0, int y0, int w, int h,
                     uint32_t* out) const;
  // Draws the visible part of a copy without keeping it (`d`: SDL rectangle).
  bool DrawScaledPart(const Texture& texture, const VariantKey& key, SDL_Rect d, uint8_t alpha8);
  void EvictVariants(bool all);
  // Where the fast paths draw: the layer being drawn, else the screen surface
  // (when no picture is the target). `bounds`: the screen pixels it holds.
  struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;  // rows from the top, as SDL counts them
  };
  struct CpuTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // words a row
    PixelBox bounds;
    uint32_t* At(int x, int y) const {
      return pixels + static_cast<std::ptrdiff_t>(y - bounds.y) * pitch + (x - bounds.x);
    }
  };
  bool CurrentCpuTarget(CpuTarget& out);
  // A layer's draw through a ready-made copy or a one-off scaled part; false
  // when it cannot be done in memory.
  bool DrawIntoLayer(const Texture& texture, Rect src, Rect dst, Color tint);
  // Blends the picture for `d` (rows of `pitch` words) onto the screen
  // surface within the clip: a straight copy (`blend` false), SDL's blend,
  // or its blend faded by `alpha8`. False: not done here, draw through SDL.
  // `column`: `pixels` is a column copy (a word a row, `pitch` words apart),
  // each row's word repeated across `d`.
  bool CompositeOnScreen(const uint32_t* pixels, int pitch, SDL_Rect d, uint8_t alpha8, bool blend,
                         bool column = false);
  // A ready copy (streaming, its pixels ours to read) composited the same way.
  bool CompositeVariant(const Variant& variant, SDL_Rect d, uint8_t alpha8);
  bool FillOnScreen(SDL_Rect d, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // The screen's visible part of `d` (surface bounds and clip); false when none.
  bool VisibleOnScreen(SDL_Rect& d) const;

  void BleedIntoClearPixels(std::vector<uint32_t>& argb, int w, int h);
  CachedTexture* Upload(const Texture& texture);
  SDL_Texture* BackingFor(RenderTexture& picture);
  // Copies src of a texture into dst (both bottom-left based, in the
  // texture's and the current target's pixels).
  void Copy(SDL_Texture* texture, int textureHeight, Rect src, Rect dst);
  void ApplyClip();
  // Clips the partial frame's draws to `area` and clears it.
  void StartPartialArea(Color clear, Rect area);
  int TargetHeight() const { return target_ ? targetHeight_ : screenSize_.y; }
  // What SDL draws into for "the screen": the layer when there is one.
  SDL_Texture* ScreenTarget() const { return layer_; }
  bool PrepareLayer();  // makes or resizes the layer; false when there is none
  Vector2Int WindowOutputSize() const;
  bool ClippedAway() const { return clippedAway_; }
  void EvictUnused();
  std::vector<uint8_t> ReadCurrentTarget(int& width, int& height);
  std::vector<uint8_t> ReadScreen(int& width, int& height);  // RGBA, top row first, opaque

  SDL_Renderer* renderer_;
  bool readableAfterPresent_;
  bool keepFrameCopy_ = false;
  std::shared_ptr<int> alive_;  // render-texture backings check it before freeing
  std::unordered_map<const Texture*, CachedTexture> cache_;
  int cacheFrames_ = 300;
  int64_t frame_ = 0;
  bool inFrame_ = false;
  bool warnedUnbalancedClip_ = false;
  bool warnedUnreadable_ = false;
  Stats stats_;

  friend struct SdlTargetBacking;
  void ForgetTarget(SDL_Texture* texture);

  RenderTexture* target_ = nullptr;
  SDL_Texture* targetTexture_ = nullptr;
  int targetHeight_ = 0;  // of the current picture target
  mutable Vector2Int screenSize_;
  bool clippedAway_ = false;
  std::vector<Rect> screenClips_;
  std::vector<Rect> targetClips_;
  int premultipliedBlend_ = 0;  // SDL_BlendMode for drawing premultiplied pictures
  bool premultipliedSupported_ = true;

  bool software_ = false;
  bool layerWanted_ = false;
  bool targetsSupported_ = false;
  SDL_Texture* layer_ = nullptr;
  int layerWidth_ = 0, layerHeight_ = 0;
  Vector2Int keptSize_{-1, -1};  // size of the last presented frame, while it is kept
  size_t baseClips_ = 0;         // screen clips a partial frame holds for its area
  bool prescale_ = true;
  std::unordered_map<VariantKey, Variant, VariantHash> variants_;
  std::unordered_map<VariantKey, int64_t, VariantHash> variantSeen_;  // frame last asked for
  std::unordered_map<VariantKey, Anchor, VariantHash> anchors_;
  // Small pictures whose colour changes from frame to frame (a square's fill
  // easing in), keyed without the tint: resampled once, then only tinted.
  struct UntintedCopy {
    std::vector<float> lanes;
    int64_t lastUsedFrame = 0;
  };
  struct UntintedSeen {
    int64_t frame = 0;
    uint32_t tint = 0;
  };
  std::unordered_map<VariantKey, UntintedCopy, VariantHash> untinted_;
  std::unordered_map<VariantKey, UntintedSeen, VariantHash> untintedSeen_;
  size_t untintedPixels_ = 0;
  // The untinted copy for `k`, made when its colour moves; null while not.
  const std::vector<float>* Untinted(const Texture& texture, const VariantKey& k);
  std::vector<int> resampleColumns_;
  std::vector<uint32_t> resampleRow_;
  bool approximate_ = false;  // this frame drew a moving picture from a copy at another size
  size_t variantPixels_ = 0;
  size_t releasedSinceTrim_ = 0;  // pixel bytes pictures gave back since the heap was last trimmed

  struct SoftLayer {
    std::vector<uint32_t> pixels;  // premultiplied ARGB, top row first
    PixelBox area;                 // the screen pixels it holds
    int64_t lastUsedFrame = 0;
  };
  std::unordered_map<uint64_t, SoftLayer> layers_;
  SoftLayer* drawingLayer_ = nullptr;
  uint64_t drawingLayerId_ = 0;
  bool layerFailed_ = false;
  std::vector<Rect> clipsBeforeLayer_;
  size_t baseClipsBeforeLayer_ = 0;

  SDL_Surface* screenSurface_ = nullptr;
  SDL_Window* screenWindow_ = nullptr;
  void FollowScreenWindow();
  bool directOver_ = false, directFaded_ = false, directFill_ = false;

  SDL_Texture* scratch_ = nullptr;  // for DrawScaledPart
  int scratchWidth_ = 0, scratchHeight_ = 0;
  int64_t scratchLastUsed_ = 0;
  std::vector<uint32_t> uploadBuffer_;
  std::vector<uint32_t> bleedScratch_;
  std::vector<uint8_t> frameCopy_;
  int frameCopyWidth_ = 0, frameCopyHeight_ = 0;
};

}  // namespace engine
