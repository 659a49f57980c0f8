#include "engine/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>
#include <cmath>

#include "engine/log.h"
#include "engine/heap.h"
#include "engine/pixel_blend.h"
#include "engine/pixel_scaler.h"
#include "engine/render_texture.h"

namespace engine {

namespace {

uint8_t To8(float f) {
  f = f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
  return static_cast<uint8_t>(f * 255.f + 0.5f);
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

// A bottom-left rectangle in a target `height` pixels tall, as SDL's top-left
// integer rectangle. Edges are rounded so that neighbouring quads share them.
SDL_Rect ToSdl(Rect r, int height) {
  int x0 = Round(r.x), x1 = Round(r.x + r.width);
  int y0 = height - Round(r.y + r.height), y1 = height - Round(r.y);
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The backend picture of a RenderTexture: freed with it, unless the renderer
// (and with it every texture it made) has gone first.
struct SdlTargetBacking final : RenderTexture::Backing {
  SDL_Texture* texture = nullptr;
  SdlRenderer* owner = nullptr;
  std::weak_ptr<int> alive;
  int width = 0, height = 0;
  ~SdlTargetBacking() override {
    if (alive.expired() || !texture) return;
    owner->ForgetTarget(texture);
    SDL_DestroyTexture(texture);
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool readableAfterPresent)
    : renderer_(renderer), readableAfterPresent_(readableAfterPresent), alive_(std::make_shared<int>(0)) {
  premultipliedBlend_ = static_cast<int>(SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targetsSupported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  OutputSize();
}

SdlRenderer::~SdlRenderer() {
  alive_.reset();
  ReleaseCachedTextures();
  if (targetTexture_ || layer_) SDL_SetRenderTarget(renderer_, nullptr);
  if (layer_) SDL_DestroyTexture(layer_);
}

void SdlRenderer::SetScreenLayer(bool on) {
  layerWanted_ = on && !software_ && !readableAfterPresent_ && targetsSupported_;
  if (!layerWanted_ && layer_) {
    if (!targetTexture_) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    keptSize_ = {-1, -1};
  }
}

bool SdlRenderer::PrepareLayer() {
  if (!layerWanted_) return false;
  if (layer_ && (layerWidth_ != screenSize_.x || layerHeight_ != screenSize_.y)) {
    SDL_DestroyTexture(layer_);
    layer_ = nullptr;
  }
  if (!layer_) {
    keptSize_ = {-1, -1};
    if (screenSize_.x <= 0 || screenSize_.y <= 0) return false;
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenSize_.x,
                               screenSize_.y);
    if (!layer_) {
      Log::Warning(std::string("Renderer: no screen layer (") + SDL_GetError() + "), every change redraws the screen");
      layerWanted_ = false;
      return false;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerWidth_ = screenSize_.x;
    layerHeight_ = screenSize_.y;
  }
  SDL_SetRenderTarget(renderer_, layer_);
  return true;
}

void SdlRenderer::ReleaseCachedTextures() {
  for (auto& [key, entry] : cache_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  cache_.clear();
  EvictVariants(true);
}

void SdlRenderer::ReleaseIdleMemory() {
  // The copies are the software renderer's biggest holding (a screen's worth
  // and more); an idle window needs none of them, and a partial redraw after
  // it scales only the part it draws.
  EvictVariants(true);
  std::vector<uint32_t>().swap(uploadBuffer_);
  std::vector<uint32_t>().swap(bleedScratch_);
  // In software the uploads are second copies of pictures that keep their
  // own pixels (the GPU's may be the only ones left: those stay).
  if (software_) {
    for (auto& [key, entry] : cache_)
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    cache_.clear();
  }
  std::vector<uint32_t>().swap(resampleRow_);
  std::vector<int>().swap(resampleColumns_);
}

Vector2Int SdlRenderer::WindowOutputSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) screenSize_ = {w, h};
  return screenSize_;
}

Vector2Int SdlRenderer::OutputSize() const {
  // With a picture as target SDL reports the picture's size; keep the screen's.
  SDL_Texture* current = SDL_GetRenderTarget(renderer_);
  if (!current) return WindowOutputSize();
  if (current == layer_ && !inFrame_) {
    // Between frames the window may have changed size under the layer.
    SDL_SetRenderTarget(renderer_, nullptr);
    WindowOutputSize();
    SDL_SetRenderTarget(renderer_, layer_);
  }
  return screenSize_;
}

void SdlRenderer::BeginFrame(Color clear) {
  if (targetTexture_) SetTarget(nullptr);
  ++frame_;
  if (layer_) SDL_SetRenderTarget(renderer_, nullptr);
  WindowOutputSize();
  FollowScreenWindow();
  PrepareLayer();
  inFrame_ = true;
  stats_ = Stats{};
  approximate_ = false;
  screenClips_.clear();
  baseClips_ = 0;
  ApplyClip();
  Clear(clear);
}

bool SdlRenderer::BeginPartialFrame(Color clear, Rect area) {
  if (targetTexture_) SetTarget(nullptr);
  if (layer_) SDL_SetRenderTarget(renderer_, nullptr);
  const Vector2Int size = WindowOutputSize();
  FollowScreenWindow();
  if (layer_) SDL_SetRenderTarget(renderer_, layer_);
  // Only over a kept frame of this size: a software surface keeps its
  // pixels, and on the GPU the layer does.
  if (!(size == keptSize_) || (layerWanted_ && (!layer_ || layerWidth_ != size.x || layerHeight_ != size.y)))
    return false;
  area = area.Intersect(Rect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y)));
  if (area.width <= 0 || area.height <= 0) return false;
  ++frame_;
  inFrame_ = true;
  stats_ = Stats{};
  approximate_ = false;
  StartPartialArea(clear, area);
  return true;
}

void SdlRenderer::NextPartialArea(Color clear, Rect area) {
  if (!inFrame_) return;
  if (targetTexture_) SetTarget(nullptr);
  // The frame began over a kept frame of this size.
  StartPartialArea(clear, area.Intersect(Rect(0, 0, static_cast<float>(keptSize_.x), static_cast<float>(keptSize_.y))));
}

void SdlRenderer::StartPartialArea(Color clear, Rect area) {
  screenClips_.assign(1, area);
  baseClips_ = 1;
  ApplyClip();
  if (ClippedAway()) return;
  // The clear colour replaces what was there, as a whole frame's clear does.
  SDL_Rect d = ToSdl(area, TargetHeight());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, To8(clear.r), To8(clear.g), To8(clear.b), To8(clear.a));
  SDL_RenderFillRect(renderer_, &d);
}

void SdlRenderer::EndFrame() {
  if (targetTexture_) SetTarget(nullptr);
  if (screenClips_.size() > baseClips_ && !warnedUnbalancedClip_) {
    warnedUnbalancedClip_ = true;
    Log::Warning("Renderer: a clip was pushed and never popped this frame");
  }
  screenClips_.clear();
  baseClips_ = 0;
  ApplyClip();
  if (keepFrameCopy_ && !layer_) frameCopy_ = ReadCurrentTarget(frameCopyWidth_, frameCopyHeight_);
  if (layer_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  if (layer_) SDL_SetRenderTarget(renderer_, layer_);
  keptSize_ = (readableAfterPresent_ || layer_) ? screenSize_ : Vector2Int{-1, -1};
  inFrame_ = false;
  stats_.cachedTextures = cache_.size();
  if (frame_ % 60 == 0) EvictUnused();
  EvictVariants(false);
  stats_.prescaledCopies = variants_.size();
}

namespace {
constexpr size_t KEPT_UPLOAD_PIXELS = 512 * 512;
// Sweeps (one every 60 frames) a picture goes undrawn before the software
// renderer lets it give back its pixels: ten seconds at 60 frames a second,
// past the 300 frames its uploaded copy is kept.
constexpr uint64_t PIXEL_IDLE_SWEEPS = 10;
constexpr size_t TRIM_AFTER_BYTES = 4u << 20;
}  // namespace

SdlRenderer::CacheFigures SdlRenderer::HeldFigures() const {
  CacheFigures figures;
  for (const auto& [key, entry] : cache_) {
    if (!entry.texture) continue;
    ++figures.textures;
    figures.textureBytes += static_cast<size_t>(entry.width) * entry.height * 4;
  }
  figures.prescaledBytes = variantPixels_ * 4 + untintedPixels_ * 4 * sizeof(float);
  for (const auto& [id, layer] : layers_) figures.prescaledBytes += layer.pixels.size() * 4;
  return figures;
}

void SdlRenderer::EvictUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsedFrame > cacheFrames_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  // The software renderer scales from a picture's own pixels, so it keeps
  // them while it draws the picture; once it has not for a while, a picture
  // that can make them again gives them back (the GPU path does so at upload).
  // Big pictures' pixels leave holes in the C heap when they go; those pages
  // go back to the system too (a trim costs a millisecond or two, so only
  // after megabytes).
  // Working buffers sized for the biggest picture of a busy spell go back
  // after it, so that a still screen does not keep its high-water mark.
  if (uploadBuffer_.capacity() > KEPT_UPLOAD_PIXELS) std::vector<uint32_t>().swap(uploadBuffer_);
  if (bleedScratch_.capacity() > KEPT_UPLOAD_PIXELS) std::vector<uint32_t>().swap(bleedScratch_);
  if (!software_) return;
  releasedSinceTrim_ += Texture::ReleaseIdlePixels(PIXEL_IDLE_SWEEPS);
  if (releasedSinceTrim_ >= TRIM_AFTER_BYTES) {
    ReturnFreeHeap();
    releasedSinceTrim_ = 0;
  }
}

SdlRenderer::CachedTexture* SdlRenderer::Upload(const Texture& texture) {
  if (texture.Empty()) return nullptr;
  CachedTexture& entry = cache_[&texture];
  entry.lastUsedFrame = frame_;
  if (entry.version == texture.Version() && entry.width == texture.width() && entry.height == texture.height())
    return entry.texture ? &entry : nullptr;  // null: the upload failed and was logged
  const int w = texture.width(), h = texture.height();
  if (entry.texture && (entry.width != w || entry.height != h)) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  entry.version = texture.Version();
  entry.width = w;
  entry.height = h;
  entry.scaleMode = -1;
  if (!entry.texture) {
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!entry.texture) {
      Log::Error("Renderer: cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " texture '" +
                 texture.name + "': " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  // Our pixels are RGBA bytes, bottom row first; SDL wants ARGB words, top row first.
  uploadBuffer_.resize(static_cast<size_t>(w) * h);
  const std::vector<Color32>& pixels = texture.Pixels32();
  for (int y = 0; y < h; ++y) {
    const Color32* src = &pixels[static_cast<size_t>(h - 1 - y) * w];
    uint32_t* dst = &uploadBuffer_[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      const Color32 c = src[x];
      dst[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
  }
  if (texture.filterMode == FilterMode::Bilinear) BleedIntoClearPixels(uploadBuffer_, w, h);
  SDL_UpdateTexture(entry.texture, nullptr, uploadBuffer_.data(), w * 4);
  ++stats_.uploads;
  if (!software_) {
    // The GPU holds the picture now: a picture that can make its pixels again
    // gives them back, and a big upload leaves no picture-sized buffer behind.
    // (The software renderer scales from the pixels, so it keeps them.)
    texture.ReleasePixels();
    if (uploadBuffer_.capacity() > KEPT_UPLOAD_PIXELS) std::vector<uint32_t>().swap(uploadBuffer_);
  }
  return &entry;
}

// Straight alpha with bilinear filtering blends a shape's edge with the
// colour of the clear pixels next to it; art stores those as black, which
// draws a grey rim around tinted shapes. Only the uploaded copy changes: a
// clear pixel takes the average colour of its visible neighbours (its alpha
// stays 0), so the picture's own data keeps its meaning.
void SdlRenderer::BleedIntoClearPixels(std::vector<uint32_t>& argb, int w, int h) {
  bool anyClear = false, anyVisible = false;
  for (uint32_t p : argb) {
    if ((p >> 24) == 0) anyClear = true; else anyVisible = true;
    if (anyClear && anyVisible) break;
  }
  if (!anyClear || !anyVisible) return;
  bleedScratch_ = argb;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t& out = argb[static_cast<size_t>(y) * w + x];
      if ((out >> 24) != 0) continue;
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        for (int dx = -1; dx <= 1; ++dx) {
          int xx = x + dx;
          if (xx < 0 || xx >= w || (dx == 0 && dy == 0)) continue;
          uint32_t q = bleedScratch_[static_cast<size_t>(yy) * w + xx];
          if ((q >> 24) == 0) continue;
          r += (q >> 16) & 0xff;
          g += (q >> 8) & 0xff;
          b += q & 0xff;
          ++n;
        }
      }
      if (n > 0) out = ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
  }
}

void SdlRenderer::Copy(SDL_Texture* texture, int textureHeight, Rect src, Rect dst) {
  int flip = SDL_FLIP_NONE;
  if (dst.width < 0) {
    dst.x += dst.width;
    dst.width = -dst.width;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (dst.height < 0) {
    dst.y += dst.height;
    dst.height = -dst.height;
    flip |= SDL_FLIP_VERTICAL;
  }
  SDL_Rect s = ToSdl(src, textureHeight);
  SDL_Rect d = ToSdl(dst, TargetHeight());
  if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) return;
  ++stats_.drawCalls;
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopy(renderer_, texture, &s, &d);
  else
    SDL_RenderCopyEx(renderer_, texture, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

namespace {

// A picture with every kind of alpha (clear, opaque, in between) over a
// background with every kind, the same on every run.
void SampleWords(std::vector<uint32_t>& src, std::vector<uint32_t>& dst, size_t count) {
  uint32_t state = 0x2545F491u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  src.resize(count);
  dst.resize(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t s = next();
    if (i % 4 == 0) s |= 0xFF000000u;
    if (i % 5 == 0) s &= 0x00FFFFFFu;
    src[i] = s;
    dst[i] = next() | (i % 3 == 0 ? 0xFF000000u : 0);
  }
}

// Which of our blends give SDL's words on this machine (SDL picks its
// blitters by CPU): each is tried on a small surface both ways.
struct BlendCheck {
  bool over = false, faded = false, fill = false;
};

// On `format`, the screen's: ARGB, or XRGB (a window's pixels), whose top
// byte nobody reads, so only the colours are compared. No colour of our
// blends depends on the old pixel's alpha.
BlendCheck CheckBlendsAgainstSdl(Uint32 format) {
  BlendCheck result;
  constexpr int W = 64, H = 32;
  const uint32_t shown = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, W, H) : nullptr;
  if (texture) {
    std::vector<uint32_t> src, dst, want;
    SampleWords(src, dst, static_cast<size_t>(W) * H);
    SDL_UpdateTexture(texture, nullptr, src.data(), W * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Draws through SDL onto the background; true when `ours` made the same words.
    auto same = [&](auto&& drawSdl, auto&& ours) {
      for (int y = 0; y < H; ++y)
        std::copy_n(&dst[static_cast<size_t>(y) * W], W,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch));
      drawSdl();
      SDL_RenderFlush(renderer);
      want = dst;
      ours(want.data());
      for (int y = 0; y < H; ++y)
        if (!std::equal(want.begin() + static_cast<ptrdiff_t>(y) * W, want.begin() + static_cast<ptrdiff_t>(y + 1) * W,
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch),
                        [shown](uint32_t a, uint32_t b) { return (a & shown) == (b & shown); }))
          return false;
      return true;
    };
    result.over = same([&] { SDL_SetTextureAlphaMod(texture, 255); SDL_RenderCopy(renderer, texture, nullptr, nullptr); },
                       [&](uint32_t* d) { pixel_blend::Over(src.data(), d, W * H); });
    result.faded = true;
    for (uint8_t alpha : {uint8_t{1}, uint8_t{77}, uint8_t{200}, uint8_t{254}})
      result.faded = result.faded &&
                     same([&] { SDL_SetTextureAlphaMod(texture, alpha); SDL_RenderCopy(renderer, texture, nullptr, nullptr); },
                          [&](uint32_t* d) { pixel_blend::OverFaded(src.data(), d, W * H, alpha); });
    result.fill = true;
    for (uint8_t alpha : {uint8_t{1}, uint8_t{153}, uint8_t{254}, uint8_t{255}})
      result.fill = result.fill && same(
                                       [&] {
                                         SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                                         SDL_SetRenderDrawColor(renderer, 23, 200, 33, alpha);
                                         SDL_RenderFillRect(renderer, nullptr);
                                       },
                                       [&](uint32_t* d) { pixel_blend::Fill(d, W * H, 23, 200, 33, alpha); });
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  return result;
}

}  // namespace

void SdlRenderer::SetScreenSurface(SDL_Surface* surface) {
  const Uint32 format = surface ? surface->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  const bool wordsWeBlend = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  screenSurface_ = software_ && wordsWeBlend && !SDL_MUSTLOCK(surface) ? surface : nullptr;
  if (!screenSurface_) return;
  // Each format is checked once a run, when a screen of it first comes.
  static const auto checked = [](Uint32 checkedFormat) {
    const BlendCheck check = CheckBlendsAgainstSdl(checkedFormat);
    if (!check.over || !check.faded || !check.fill)
      Log::Info(std::string("Renderer: SDL blends differently here; through SDL:") + (check.over ? "" : " edges") +
                (check.faded ? "" : " fades") + (check.fill ? "" : " fills"));
    return check;
  };
  static std::optional<BlendCheck> argb, xrgb;
  std::optional<BlendCheck>& known = format == SDL_PIXELFORMAT_ARGB8888 ? argb : xrgb;
  if (!known) known = checked(format);
  directOver_ = known->over;
  directFaded_ = known->faded;
  directFill_ = known->fill;
}

void SdlRenderer::SetScreenWindow(SDL_Window* window) {
  screenWindow_ = software_ ? window : nullptr;
  FollowScreenWindow();
}

void SdlRenderer::FollowScreenWindow() {
  if (!screenWindow_) return;
  // The one SDL's renderer draws into: a resize frees the old one.
  SDL_Surface* surface = SDL_GetWindowSurface(screenWindow_);
  if (surface != screenSurface_) SetScreenSurface(surface);
}

bool SdlRenderer::CurrentCpuTarget(CpuTarget& out) {
  if (drawingLayer_) {
    out.pixels = drawingLayer_->pixels.data();
    out.pitch = drawingLayer_->area.w;
    out.bounds = drawingLayer_->area;
    return true;
  }
  if (!screenSurface_ || target_) return false;
  out.pixels = static_cast<uint32_t*>(screenSurface_->pixels);
  out.pitch = screenSurface_->pitch / 4;
  out.bounds = {0, 0, screenSurface_->w, screenSurface_->h};
  return true;
}

bool SdlRenderer::VisibleOnScreen(SDL_Rect& d) const {
  const SDL_Rect bounds = drawingLayer_ ? SDL_Rect{drawingLayer_->area.x, drawingLayer_->area.y, drawingLayer_->area.w,
                                                    drawingLayer_->area.h}
                                        : SDL_Rect{0, 0, screenSurface_->w, screenSurface_->h};
  if (!SDL_IntersectRect(&d, &bounds, &d)) return false;
  if (!screenClips_.empty()) {
    SDL_Rect clip = ToSdl(screenClips_.back(), TargetHeight());
    if (!SDL_IntersectRect(&d, &clip, &d)) return false;
  }
  return true;
}

bool SdlRenderer::CompositeOnScreen(const uint32_t* pixels, int pitch, SDL_Rect d, uint8_t alpha8, bool blend,
                                    bool column) {
  CpuTarget target;
  if (!pixels || !CurrentCpuTarget(target)) return false;
  if (blend && !(alpha8 == 0xFF ? directOver_ : directFaded_)) return false;
  SDL_Rect visible = d;
  if (!VisibleOnScreen(visible)) return true;
  // What SDL still holds back must land first.
  if (!drawingLayer_) SDL_RenderFlush(renderer_);
  // A column's blend reads a row of its word, refilled only where the colour changes.
  if (column && blend) resampleRow_.resize(static_cast<size_t>(visible.w));
  bool rowFilled = false;
  uint32_t rowWord = 0;
  for (int y = 0; y < visible.h; ++y) {
    uint32_t* to = target.At(visible.x, visible.y + y);
    const uint32_t* from = pixels + static_cast<ptrdiff_t>(visible.y - d.y + y) * pitch;
    if (column) {
      const uint32_t word = *from;
      if (!blend) {
        std::fill_n(to, visible.w, word);
        continue;
      }
      if (!rowFilled || word != rowWord) {
        std::fill_n(resampleRow_.data(), visible.w, word);
        rowFilled = true;
        rowWord = word;
      }
      from = resampleRow_.data();
    } else {
      from += visible.x - d.x;
    }
    if (!blend)
      std::copy_n(from, visible.w, to);
    else if (alpha8 == 0xFF)
      pixel_blend::Over(from, to, visible.w);
    else
      pixel_blend::OverFaded(from, to, visible.w, alpha8);
  }
  ++stats_.drawCalls;
  return true;
}

bool SdlRenderer::FillOnScreen(SDL_Rect d, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  CpuTarget target;
  if (!directFill_ || !CurrentCpuTarget(target)) return false;
  if (!VisibleOnScreen(d)) return true;
  if (!drawingLayer_) SDL_RenderFlush(renderer_);
  for (int y = 0; y < d.h; ++y) pixel_blend::Fill(target.At(d.x, d.y + y), d.w, r, g, b, a);
  ++stats_.drawCalls;
  return true;
}

void SdlRenderer::DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint) {
  // An alpha that rounds to 0 leaves every pixel as it was (the last frames of a fade).
  if (ClippedAway() || To8(tint.a) == 0) return;
  texture.MarkUsed();
  if (drawingLayer_) {
    if (!DrawIntoLayer(texture, src, dst, tint)) layerFailed_ = true;
    return;
  }
  if (software_ && prescale_ && DrawPrescaled(texture, src, dst, tint)) return;
  CachedTexture* cached = Upload(texture);
  if (!cached) return;
  CachedTexture& entry = *cached;
  SDL_Texture* tex = entry.texture;
  int mode = texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (entry.scaleMode != mode) {
    SDL_SetTextureScaleMode(tex, static_cast<SDL_ScaleMode>(mode));
    entry.scaleMode = mode;
  }
  SDL_SetTextureColorMod(tex, To8(tint.r), To8(tint.g), To8(tint.b));
  SDL_SetTextureAlphaMod(tex, To8(tint.a));
  Copy(tex, texture.height(), src, dst);
}

size_t SdlRenderer::VariantHash::operator()(const VariantKey& k) const {
  size_t h = std::hash<const void*>()(k.texture);
  auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(k.version);
  mix((static_cast<uint64_t>(static_cast<uint32_t>(k.sx)) << 32) | static_cast<uint32_t>(k.sy));
  mix((static_cast<uint64_t>(static_cast<uint32_t>(k.sw)) << 32) | static_cast<uint32_t>(k.sh));
  mix((static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 32) | static_cast<uint32_t>(k.h));
  mix((static_cast<uint64_t>(k.tint) << 16) | (static_cast<uint64_t>(k.filter) << 8) | k.flip);
  return h;
}

namespace {
constexpr int MAX_VARIANT_PIXELS = 2160 * 2160;       // per copy: a full-screen background fits
constexpr size_t VARIANT_BUDGET = 12u * 1024 * 1024;  // pixels in all copies
constexpr int64_t VARIANT_FRAMES = 30;                // unused this long: dropped
// Draws this big (a popup's pieces) get their copy at once, to draw a motion's next
// frames from; smaller ones are cheap to scale exactly on every frame.
constexpr size_t MIN_ANCHOR_PIXELS = 200 * 200;
// How far a moving draw may be from its copy's size (a popup grows by 4 %).
constexpr float RESAMPLE_MIN = 0.92f, RESAMPLE_MAX = 1.09f;
// A popup's motion takes 10 to 15 frames; one that goes on (a pulse) is drawn exactly.
constexpr int MAX_MOVING_FRAMES = 20;
// Untinted copies (16 bytes a pixel) for small pictures whose colour moves.
constexpr size_t MAX_UNTINTED_PIXELS = 96 * 96;
constexpr size_t UNTINTED_BUDGET = 64 * 1024;  // pixels in all of them
// How far a moving picture's colour may be from its copy's, per channel.
constexpr int MAX_TINT_STEP = 64;

// Every channel of two tints within a quarter of its range.
bool NearTint(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFFu), cb = static_cast<int>((b >> shift) & 0xFFu);
    if (std::abs(ca - cb) > MAX_TINT_STEP) return false;
  }
  return true;
}
}  // namespace

bool SdlRenderer::HasOtherVersions(const Texture& texture) const {
  // A picture whose pixels change every frame (an animation) would make a
  // copy a frame; it is scaled part by part instead.
  for (const auto& [key, variant] : variants_)
    if (key.texture == &texture && key.version != texture.Version()) return true;
  return false;
}

bool SdlRenderer::DrawResampled(const Anchor& anchor, SDL_Rect d, uint32_t tint, uint8_t alpha8) {
  if (!screenSurface_ || target_ || !anchor.haveKey) return false;
  auto it = variants_.find(anchor.key);
  if (it == variants_.end()) return false;
  // Only a big picture whose copy is not drawn yet this frame (the same
  // picture drawn twice at two sizes is no motion). The copy need not have
  // been drawn on the frame before: a partial frame may have left it out.
  if (it->second.lastUsedFrame == frame_ || static_cast<size_t>(d.w) * d.h < MIN_ANCHOR_PIXELS) return false;
  const VariantKey& k = it->first;
  const float rx = static_cast<float>(d.w) / static_cast<float>(k.w), ry = static_cast<float>(d.h) / static_cast<float>(k.h);
  if (rx < RESAMPLE_MIN || rx > RESAMPLE_MAX || ry < RESAMPLE_MIN || ry > RESAMPLE_MAX) return false;
  // A pixel more or less on one side (or both) is the rounding of a picture
  // sliding along, drawn exactly. A scale changes at least one side by more
  // (a nine-slice's edge pieces keep their width and grow in length).
  if (std::abs(d.w - k.w) < 2 && std::abs(d.h - k.h) < 2) return false;
  // A colour that moves with the size (a button greying as its popup closes)
  // is drawn from the copy of a near colour; another colour altogether (the
  // same picture tinted for another use) is not.
  if (!NearTint(k.tint, tint)) return false;
  const bool blend = !(it->second.opaque && alpha8 == 0xFF);
  if (blend && !(alpha8 == 0xFF ? directOver_ : directFaded_)) return false;
  SDL_Rect visible = d;
  approximate_ = true;
  it->second.lastUsedFrame = frame_;
  if (!VisibleOnScreen(visible)) return true;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(it->second.texture, nullptr, &locked, &pitch) != 0) return false;
  SDL_RenderFlush(renderer_);
  const auto* copy = static_cast<const uint32_t*>(locked);
  const int copyPitch = pitch / 4;
  // Nearest pixel of the copy for every column shown, once.
  resampleColumns_.resize(static_cast<size_t>(visible.w));
  // A column copy has one pixel for every column.
  const int copyWidth = it->second.column ? 1 : k.w;
  for (int x = 0; x < visible.w; ++x)
    resampleColumns_[static_cast<size_t>(x)] =
        std::min(copyWidth - 1,
                 static_cast<int>((static_cast<int64_t>(visible.x - d.x + x) * 2 + 1) * k.w / (2 * d.w)));
  resampleRow_.resize(static_cast<size_t>(visible.w));
  CpuTarget target;
  CurrentCpuTarget(target);
  int lastRow = -1;
  for (int y = 0; y < visible.h; ++y) {
    const int row = std::min(k.h - 1, static_cast<int>((static_cast<int64_t>(visible.y - d.y + y) * 2 + 1) * k.h / (2 * d.h)));
    if (row != lastRow) {
      const uint32_t* from = copy + static_cast<ptrdiff_t>(row) * copyPitch;
      for (int x = 0; x < visible.w; ++x) resampleRow_[static_cast<size_t>(x)] = from[resampleColumns_[static_cast<size_t>(x)]];
      lastRow = row;
    }
    uint32_t* to = target.At(visible.x, visible.y + y);
    if (!blend)
      std::copy_n(resampleRow_.data(), visible.w, to);
    else if (alpha8 == 0xFF)
      pixel_blend::Over(resampleRow_.data(), to, visible.w);
    else
      pixel_blend::OverFaded(resampleRow_.data(), to, visible.w, alpha8);
  }
  SDL_UnlockTexture(it->second.texture);
  ++stats_.drawCalls;
  ++stats_.prescaledDraws;
  return true;
}

bool SdlRenderer::DrawPrescaled(const Texture& texture, Rect src, Rect dst, Color tint) {
  if (texture.Empty()) return false;
  uint8_t flip = 0;
  if (dst.width < 0) { dst.x += dst.width; dst.width = -dst.width; flip |= 1; }
  if (dst.height < 0) { dst.y += dst.height; dst.height = -dst.height; flip |= 2; }
  SDL_Rect s = ToSdl(src, texture.height());
  SDL_Rect d = ToSdl(dst, TargetHeight());
  // Only inside the texture; anything else SDL clips its own way.
  if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0 || s.x < 0 || s.y < 0 || s.x + s.w > texture.width() ||
      s.y + s.h > texture.height())
    return false;
  uint32_t tint8 = (uint32_t{To8(tint.a)} << 24) | (uint32_t{To8(tint.r)} << 16) | (uint32_t{To8(tint.g)} << 8) |
                   To8(tint.b);
  const uint8_t filter = static_cast<uint8_t>(texture.filterMode == FilterMode::Point ? 0 : 1);
  if (tint8 == 0xFFFFFFFFu && s.w == d.w && s.h == d.h && flip == 0) {
    // Drawn as it is, through SDL. A big picture's copy at this size (made
    // while it moved or faded) is kept: its next motion starts from it.
    if (static_cast<size_t>(d.w) * d.h >= MIN_ANCHOR_PIXELS && !variants_.empty()) {
      const VariantKey rest{&texture, texture.Version(), s.x, s.y, s.w, s.h, d.w, d.h, tint8, filter, 0};
      if (auto kept = variants_.find(rest); kept != variants_.end()) kept->second.lastUsedFrame = frame_;
    }
    return false;
  }
  if (d.w * d.h > MAX_VARIANT_PIXELS) return false;
  // Alpha stays out of the copy and is applied as the copy is drawn, so a
  // fade reuses one copy instead of making a new one every frame.
  const uint8_t alpha8 = static_cast<uint8_t>(tint8 >> 24);
  tint8 |= 0xFF000000u;
  VariantKey key{&texture, texture.Version(), s.x, s.y, s.w, s.h, d.w, d.h, tint8, filter, flip};
  auto it = variants_.find(key);
  if (it == variants_.end()) {
    const size_t pixels = static_cast<size_t>(d.w) * d.h;
    // The anchor: the picture's latest copy at any size and tint.
    VariantKey source = key;
    source.w = source.h = 0;
    source.tint = 0;
    auto seen = variantSeen_.find(key);
    if (seen == variantSeen_.end() || seen->second < frame_ - 1) {
      // Not drawn alike last frame: a fade or a moving scale, which changes
      // every frame and would only fill the cache with copies.
      variantSeen_[key] = frame_;
      Anchor& anchor = anchors_[source];
      if (anchor.lastMovingFrame != frame_) {
        anchor.movingFrames = anchor.lastMovingFrame == frame_ - 1 ? anchor.movingFrames + 1 : 1;
        anchor.lastMovingFrame = frame_;
      }
      // A picture growing or shrinking is drawn from its copy at a near size
      // while it moves; the frame after it stops is drawn exactly. Only a
      // brief motion (a popup's): what keeps moving is drawn exactly again.
      const bool brief = anchor.movingFrames <= MAX_MOVING_FRAMES;
      if (brief && DrawResampled(anchor, d, tint8, alpha8)) return true;
      // A big one may be the first frame of such a motion: its copy is kept
      // for the frames after.
      if (!brief || pixels < MIN_ANCHOR_PIXELS || !screenSurface_ || target_ ||
          variantPixels_ + pixels > VARIANT_BUDGET || HasOtherVersions(texture))
        return DrawScaledPart(texture, key, d, alpha8);
    } else if (variantPixels_ + pixels > VARIANT_BUDGET) {
      // Still at this size: no motion to draw from a near copy next frame.
      variantSeen_[key] = frame_;
      return DrawScaledPart(texture, key, d, alpha8);
    }
    Variant made = MakeVariant(texture, key);
    if (!made.texture) return DrawScaledPart(texture, key, d, alpha8);
    variantSeen_.erase(key);
    // Copies of the picture's older pixels can never be drawn again.
    for (auto old = variants_.begin(); old != variants_.end();) {
      if (old->first.texture == &texture && old->first.version != key.version) {
        SDL_DestroyTexture(old->second.texture);
        variantPixels_ -= old->second.pixels;
        old = variants_.erase(old);
      } else {
        ++old;
      }
    }
    it = variants_.emplace(key, made).first;
    variantPixels_ += it->second.pixels;
    Anchor& anchor = anchors_[source];
    anchor.key = key;
    anchor.haveKey = true;
  }
  it->second.lastUsedFrame = frame_;
  if (screenSurface_ && !target_ && CompositeVariant(it->second, d, alpha8)) {
    ++stats_.prescaledDraws;
    return true;
  }
  if (it->second.column) return DrawScaledPart(texture, key, d, alpha8);
  SDL_SetTextureAlphaMod(it->second.texture, alpha8);
  SDL_SetTextureBlendMode(it->second.texture,
                          it->second.opaque && alpha8 == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, it->second.texture, nullptr, &d);
  ++stats_.drawCalls;
  ++stats_.prescaledDraws;
  return true;
}

pixel_scaler::Job SdlRenderer::ScaleJob(const Texture& texture, const VariantKey& k) {
  pixel_scaler::Job job;
  job.pixels = texture.Pixels32().data();
  job.textureWidth = texture.width();
  job.textureHeight = texture.height();
  job.sx = k.sx;
  job.sy = k.sy;
  job.sw = k.sw;
  job.sh = k.sh;
  job.w = k.w;
  job.h = k.h;
  job.tint = k.tint;
  job.bilinear = k.filter != 0;
  job.flipX = (k.flip & 1) != 0;
  job.flipY = (k.flip & 2) != 0;
  return job;
}

uint32_t SdlRenderer::ScaleInto(const Texture& texture, const VariantKey& k, int x0, int y0, int w, int h,
                                uint32_t* out) const {
  return pixel_scaler::ScaleInto(ScaleJob(texture, k), x0, y0, w, h, out);
}

SdlRenderer::Variant SdlRenderer::MakeVariant(const Texture& texture, const VariantKey& k) {
  Variant v;
  v.lastUsedFrame = frame_;
  // Only where our own loops draw it: SDL's stretching blend rounds
  // otherwise than its one-to-one blend.
  v.column = screenSurface_ && k.w > 1 && pixel_scaler::SameInEveryColumn(ScaleJob(texture, k));
  const int width = v.column ? 1 : k.w;
  v.pixels = static_cast<size_t>(width) * k.h;
  // Streaming, so that its pixels can be read where the screen is a surface of ours.
  v.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                screenSurface_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, k.h);
  if (!v.texture) return v;
  // Drawn through SDL, a column is stretched across by repeating its pixel.
  if (v.column) SDL_SetTextureScaleMode(v.texture, SDL_ScaleModeNearest);
  uint32_t allAlpha = 0;
  bool made = false;
  if (screenSurface_) {
    // Scaled straight into the copy's own pixels: no second buffer of its
    // size to fault in, fill and copy over (a full-screen background's copy,
    // made again after the idle release, is megabytes).
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(v.texture, nullptr, &pixels, &pitch) == 0) {
      if (pitch == width * 4) {
        allAlpha = ScaleInto(texture, k, 0, 0, width, k.h, static_cast<uint32_t*>(pixels));
        made = true;
      }
      SDL_UnlockTexture(v.texture);
    }
  }
  if (!made) {
    uploadBuffer_.resize(v.pixels);
    allAlpha = ScaleInto(texture, k, 0, 0, width, k.h, uploadBuffer_.data());
    SDL_UpdateTexture(v.texture, nullptr, uploadBuffer_.data(), width * 4);
  }
  // An opaque copy (a background) is copied straight, the fastest blit there is.
  v.opaque = (allAlpha >> 24) == 0xFF;
  SDL_SetTextureBlendMode(v.texture, v.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return v;
}

const std::vector<float>* SdlRenderer::Untinted(const Texture& texture, const VariantKey& k) {
  if (static_cast<size_t>(k.w) * k.h > MAX_UNTINTED_PIXELS) return nullptr;
  VariantKey free = k;
  free.tint = 0;
  if (auto it = untinted_.find(free); it != untinted_.end()) {
    it->second.lastUsedFrame = frame_;
    return &it->second.lanes;
  }
  // Only once the same picture at the same size came in another colour on
  // the frame before: a colour on the move, not one drawn once.
  auto [seen, fresh] = untintedSeen_.try_emplace(free, UntintedSeen{frame_, k.tint});
  const bool moving = !fresh && seen->second.frame >= frame_ - 1 && seen->second.tint != k.tint;
  seen->second = UntintedSeen{frame_, k.tint};
  const size_t pixels = static_cast<size_t>(k.w) * k.h;
  if (!moving || untintedPixels_ + pixels > UNTINTED_BUDGET) return nullptr;
  const pixel_scaler::Job job = ScaleJob(texture, free);
  UntintedCopy& made = untinted_[free];
  pixel_scaler::UntintedInto(job, made.lanes);
  made.lastUsedFrame = frame_;
  untintedPixels_ += pixels;
  return &made.lanes;
}

bool SdlRenderer::DrawScaledPart(const Texture& texture, const VariantKey& k, SDL_Rect d, uint8_t alpha8) {
  // Only the part that shows (clip and target), with the same pixels a whole
  // copy would have there: a draw looks the same whether it was clipped,
  // drawn through a copy or not, and on every frame.
  SDL_Rect visible = d;
  const int targetWidth = target_ ? target_->width() : screenSize_.x;
  SDL_Rect bounds{0, 0, targetWidth, TargetHeight()};
  if (!SDL_IntersectRect(&visible, &bounds, &visible)) return true;
  const auto& clips = target_ ? targetClips_ : screenClips_;
  if (!clips.empty()) {
    SDL_Rect clip = ToSdl(clips.back(), TargetHeight());
    if (!SDL_IntersectRect(&visible, &clip, &visible)) return true;
  }
  uploadBuffer_.resize(static_cast<size_t>(visible.w) * visible.h);
  const std::vector<float>* untinted = Untinted(texture, k);
  const uint32_t allAlpha =
      untinted ? pixel_scaler::TintInto(*untinted, k.w, k.tint, visible.x - d.x, visible.y - d.y, visible.w, visible.h,
                                        uploadBuffer_.data())
               : ScaleInto(texture, k, visible.x - d.x, visible.y - d.y, visible.w, visible.h, uploadBuffer_.data());
  if (CompositeOnScreen(uploadBuffer_.data(), visible.w, visible, alpha8, !((allAlpha >> 24) == 0xFF && alpha8 == 0xFF)))
    return true;
  if (drawingLayer_) return false;  // SDL cannot draw into a layer
  if (!scratch_ || scratchWidth_ < visible.w || scratchHeight_ < visible.h) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratchWidth_ = std::max(scratchWidth_, visible.w);
    scratchHeight_ = std::max(scratchHeight_, visible.h);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, scratchWidth_,
                                 scratchHeight_);
    if (!scratch_) {
      scratchWidth_ = scratchHeight_ = 0;
      return false;
    }
  }
  scratchLastUsed_ = frame_;
  SDL_Rect part{0, 0, visible.w, visible.h};
  SDL_UpdateTexture(scratch_, &part, uploadBuffer_.data(), visible.w * 4);
  SDL_SetTextureAlphaMod(scratch_, alpha8);
  SDL_SetTextureBlendMode(scratch_, (allAlpha >> 24) == 0xFF && alpha8 == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, scratch_, &part, &visible);
  ++stats_.drawCalls;
  return true;
}

void SdlRenderer::EvictVariants(bool all) {
  if (scratch_ && (all || frame_ - scratchLastUsed_ > VARIANT_FRAMES)) {
    SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    scratchWidth_ = scratchHeight_ = 0;
  }
  for (auto it = variants_.begin(); it != variants_.end();) {
    if (all || frame_ - it->second.lastUsedFrame > VARIANT_FRAMES) {
      SDL_DestroyTexture(it->second.texture);
      variantPixels_ -= it->second.pixels;
      it = variants_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = layers_.begin(); it != layers_.end();)
    it = (&it->second != drawingLayer_ && (all || frame_ - it->second.lastUsedFrame > VARIANT_FRAMES)) ? layers_.erase(it)
                                                                                                    : std::next(it);
  for (auto it = untinted_.begin(); it != untinted_.end();) {
    if (all || frame_ - it->second.lastUsedFrame > VARIANT_FRAMES) {
      untintedPixels_ -= it->second.lanes.size() / 4;
      it = untinted_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = untintedSeen_.begin(); it != untintedSeen_.end();)
    it = (all || it->second.frame < frame_ - 1) ? untintedSeen_.erase(it) : std::next(it);
  for (auto it = variantSeen_.begin(); it != variantSeen_.end();)
    it = (all || it->second < frame_ - 1) ? variantSeen_.erase(it) : std::next(it);
  for (auto it = anchors_.begin(); it != anchors_.end();)
    it = (all || (frame_ - it->second.lastMovingFrame > VARIANT_FRAMES && !variants_.count(it->second.key)))
             ? anchors_.erase(it)
             : std::next(it);
}

void SdlRenderer::DrawSprite(const Sprite& sprite, Rect dst, Color tint, float scale) {
  if (!sprite.texture) return;
  const Texture& texture = *sprite.texture;
  if (!sprite.HasBorder()) {
    DrawTexture(texture, sprite.rect, dst, tint);
    return;
  }
  // Nine-slice on the unmirrored rectangle; mirroring swaps the columns (rows).
  bool flipX = dst.width < 0, flipY = dst.height < 0;
  Rect d = dst;
  if (flipX) { d.x += d.width; d.width = -d.width; }
  if (flipY) { d.y += d.height; d.height = -d.height; }
  const Rect r = sprite.rect;
  float srcX[4] = {r.x, r.x + sprite.borderLeft, r.xMax() - sprite.borderRight, r.xMax()};
  float srcY[4] = {r.y, r.y + sprite.borderBottom, r.yMax() - sprite.borderTop, r.yMax()};
  float left = sprite.borderLeft * scale, right = sprite.borderRight * scale;
  float bottom = sprite.borderBottom * scale, top = sprite.borderTop * scale;
  // Too small for the borders: shrink them in proportion, as the middle vanishes.
  if (left + right > d.width && left + right > 0) {
    float k = d.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > d.height && bottom + top > 0) {
    float k = d.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  float dstX[4] = {d.x, d.x + left, d.xMax() - right, d.xMax()};
  float dstY[4] = {d.y, d.y + bottom, d.yMax() - top, d.yMax()};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Rect s(srcX[i], srcY[j], srcX[i + 1] - srcX[i], srcY[j + 1] - srcY[j]);
      Rect p(dstX[i], dstY[j], dstX[i + 1] - dstX[i], dstY[j + 1] - dstY[j]);
      if (s.width <= 0 || s.height <= 0 || p.width <= 0 || p.height <= 0) continue;
      if (flipX) { p.x = d.x + (d.xMax() - p.xMax()); p.x += p.width; p.width = -p.width; }
      if (flipY) { p.y = d.y + (d.yMax() - p.yMax()); p.y += p.height; p.height = -p.height; }
      DrawTexture(texture, s, p, tint);
    }
  }
}

void SdlRenderer::FillRect(Rect dst, Color color) {
  if (ClippedAway() || To8(color.a) == 0) return;
  if (dst.width < 0) { dst.x += dst.width; dst.width = -dst.width; }
  if (dst.height < 0) { dst.y += dst.height; dst.height = -dst.height; }
  SDL_Rect d = ToSdl(dst, TargetHeight());
  if (d.w <= 0 || d.h <= 0) return;
  const uint8_t a8 = To8(color.a);
  if (FillOnScreen(d, To8(color.r), To8(color.g), To8(color.b), a8)) return;
  if (drawingLayer_) {
    layerFailed_ = true;
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, To8(color.r), To8(color.g), To8(color.b), a8);
  SDL_RenderFillRect(renderer_, &d);
  ++stats_.drawCalls;
}

void SdlRenderer::Clear(Color color) {
  if (drawingLayer_) {
    layerFailed_ = true;
    return;
  }
  SDL_SetRenderDrawColor(renderer_, To8(color.r), To8(color.g), To8(color.b), To8(color.a));
  SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::BackingFor(RenderTexture& picture) {
  if (picture.Empty()) return nullptr;
  auto* backing = dynamic_cast<SdlTargetBacking*>(picture.backing());
  if (backing && backing->owner == this && !backing->alive.expired() && backing->width == picture.width() &&
      backing->height == picture.height())
    return backing->texture;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, picture.width(), picture.height());
  if (!texture) {
    Log::Error(std::string("Renderer: cannot create an off-screen picture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // A new picture starts clear, not with whatever the memory held.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  auto fresh = std::make_unique<SdlTargetBacking>();
  fresh->texture = texture;
  fresh->owner = this;
  fresh->alive = alive_;
  fresh->width = picture.width();
  fresh->height = picture.height();
  picture.SetBacking(std::move(fresh));
  return texture;
}

void SdlRenderer::ForgetTarget(SDL_Texture* texture) {
  if (texture != targetTexture_) return;
  SDL_SetRenderTarget(renderer_, ScreenTarget());
  target_ = nullptr;
  targetTexture_ = nullptr;
  ApplyClip();
}

void SdlRenderer::SetTarget(RenderTexture* target) {
  if (drawingLayer_) {
    layerFailed_ = true;
    return;
  }
  SDL_Texture* texture = target ? BackingFor(*target) : nullptr;
  if (target && !texture) target = nullptr;  // logged; keep drawing to the screen
  if (texture == targetTexture_ && target == target_) return;
  if (SDL_SetRenderTarget(renderer_, texture ? texture : ScreenTarget()) != 0) {
    Log::Error(std::string("Renderer: cannot draw into an off-screen picture: ") + SDL_GetError());
    SDL_SetRenderTarget(renderer_, ScreenTarget());
    target = nullptr;
    texture = nullptr;
  }
  target_ = target;
  targetTexture_ = texture;
  targetHeight_ = target ? target->height() : 0;
  targetClips_.clear();
  ApplyClip();
}

void SdlRenderer::DrawRenderTexture(RenderTexture& picture, Rect src, Rect dst, Color tint) {
  // An off-screen picture lives with SDL, out of a layer's reach.
  if (drawingLayer_) {
    layerFailed_ = true;
    return;
  }
  if (ClippedAway() || To8(tint.a) == 0 || &picture == target_) return;
  SDL_Texture* texture = BackingFor(picture);
  if (!texture) return;
  SDL_SetTextureScaleMode(texture, picture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // The picture holds premultiplied colour; blend it as such where the backend can.
  bool premultiplied = premultipliedSupported_ &&
                       SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(premultipliedBlend_)) == 0;
  if (!premultiplied) {
    premultipliedSupported_ = false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  float k = premultiplied ? tint.a : 1.f;
  SDL_SetTextureColorMod(texture, To8(tint.r * k), To8(tint.g * k), To8(tint.b * k));
  SDL_SetTextureAlphaMod(texture, To8(tint.a));
  Copy(texture, picture.height(), src, dst);
}

void SdlRenderer::PushClip(Rect screenRect) {
  if (screenRect.width < 0) { screenRect.x += screenRect.width; screenRect.width = -screenRect.width; }
  if (screenRect.height < 0) { screenRect.y += screenRect.height; screenRect.height = -screenRect.height; }
  auto& clips = target_ ? targetClips_ : screenClips_;
  clips.push_back(clips.empty() ? screenRect : clips.back().Intersect(screenRect));
  ApplyClip();
}

void SdlRenderer::PopClip() {
  auto& clips = target_ ? targetClips_ : screenClips_;
  if (clips.size() <= (target_ ? 0 : baseClips_)) {
    Log::Warning("Renderer: PopClip without PushClip");
    return;
  }
  clips.pop_back();
  ApplyClip();
}

void SdlRenderer::ApplyClip() {
  auto& clips = target_ ? targetClips_ : screenClips_;
  clippedAway_ = false;
  if (clips.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = ToSdl(clips.back(), TargetHeight());
  // SDL treats an empty clip inconsistently across renderers; skip drawing instead.
  if (r.w <= 0 || r.h <= 0) {
    clippedAway_ = true;
    return;
  }
  SDL_RenderSetClipRect(renderer_, &r);
}

std::vector<uint8_t> SdlRenderer::ReadCurrentTarget(int& width, int& height) {
  width = height = 0;
  if (targetTexture_) {
    width = target_->width();
    height = target_->height();
  } else if (layer_) {
    width = layerWidth_;
    height = layerHeight_;
  } else {
    Vector2Int size = OutputSize();
    width = size.x;
    height = size.y;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  if (width <= 0 || height <= 0) return pixels;
  // Reading ignores the clip, but SDL reads only the viewport: the whole target here.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) {
    Log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
    width = height = 0;
    pixels.clear();
  }
  return pixels;
}

std::vector<uint8_t> SdlRenderer::ReadScreen(int& width, int& height) {
  width = height = 0;
  std::vector<uint8_t> pixels;
  if (!inFrame_ && !readableAfterPresent_ && !layer_ && !frameCopy_.empty()) {
    pixels = frameCopy_;
    width = frameCopyWidth_;
    height = frameCopyHeight_;
  } else {
    if (!inFrame_ && !readableAfterPresent_ && !layer_ && !warnedUnreadable_) {
      warnedUnreadable_ = true;
      Log::Warning("Renderer: reading a presented GPU frame; turn on SetKeepFrameCopy for reliable screenshots");
    }
    RenderTexture* previous = target_;
    if (previous) SetTarget(nullptr);
    pixels = ReadCurrentTarget(width, height);
    if (previous) SetTarget(previous);
  }
  // The screen is opaque whatever the blending left in its alpha channel.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

std::shared_ptr<Texture> SdlRenderer::ReadPixels() {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels = ReadScreen(width, height);
  if (width <= 0 || height <= 0) return nullptr;
  return Texture::FromRgba8TopDown(width, height, pixels.data());
}

std::shared_ptr<Texture> SdlRenderer::ReadRenderTexture(RenderTexture& picture) {
  if (!BackingFor(picture)) return nullptr;
  RenderTexture* previous = target_;
  SetTarget(&picture);
  int width = 0, height = 0;
  std::vector<uint8_t> pixels = ReadCurrentTarget(width, height);
  SetTarget(previous);
  if (width <= 0 || height <= 0) return nullptr;
  return Texture::FromRgba8TopDown(width, height, pixels.data());
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba = ReadScreen(width, height);
  if (width <= 0 || height <= 0) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("Screenshot: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  if (!ok) Log::Error("Screenshot: cannot write " + pngPath + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

// --- layers ------------------------------------------------------------------

bool SdlRenderer::SupportsLayers() const {
  return software_ && prescale_ && screenSurface_ && directOver_ && directFaded_ && directFill_ && !target_;
}

bool SdlRenderer::BeginLayer(uint64_t id, Rect area) {
  if (!SupportsLayers() || drawingLayer_) return false;
  SDL_Rect a = ToSdl(area, screenSize_.y);
  const SDL_Rect bounds{0, 0, screenSurface_->w, screenSurface_->h};
  if (!SDL_IntersectRect(&a, &bounds, &a)) return false;
  SoftLayer& layer = layers_[id];
  layer.area = {a.x, a.y, a.w, a.h};
  layer.pixels.assign(static_cast<size_t>(a.w) * a.h, 0u);
  layer.lastUsedFrame = frame_;
  drawingLayer_ = &layer;
  drawingLayerId_ = id;
  layerFailed_ = false;
  // The layer's own clip: its area, in the same bottom-left pixels as the screen's.
  clipsBeforeLayer_ = screenClips_;
  baseClipsBeforeLayer_ = baseClips_;
  screenClips_.assign(1, Rect(static_cast<float>(a.x), static_cast<float>(screenSize_.y - (a.y + a.h)),
                              static_cast<float>(a.w), static_cast<float>(a.h)));
  baseClips_ = 1;
  ApplyClip();
  return true;
}

bool SdlRenderer::EndLayer() {
  if (!drawingLayer_) return false;
  drawingLayer_ = nullptr;
  screenClips_ = clipsBeforeLayer_;
  baseClips_ = baseClipsBeforeLayer_;
  ApplyClip();
  if (layerFailed_) layers_.erase(drawingLayerId_);
  return !layerFailed_;
}

bool SdlRenderer::DrawIntoLayer(const Texture& texture, Rect src, Rect dst, Color tint) {
  if (texture.Empty() || !prescale_) return false;
  uint8_t flip = 0;
  if (dst.width < 0) { dst.x += dst.width; dst.width = -dst.width; flip |= 1; }
  if (dst.height < 0) { dst.y += dst.height; dst.height = -dst.height; flip |= 2; }
  const SDL_Rect s = ToSdl(src, texture.height());
  const SDL_Rect d = ToSdl(dst, TargetHeight());
  if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) return true;  // nothing to draw, as with SDL
  if (s.x < 0 || s.y < 0 || s.x + s.w > texture.width() || s.y + s.h > texture.height()) return false;
  const uint8_t alpha8 = To8(tint.a);
  const uint32_t tint8 = 0xFF000000u | (uint32_t{To8(tint.r)} << 16) | (uint32_t{To8(tint.g)} << 8) | To8(tint.b);
  const uint8_t filter = static_cast<uint8_t>(texture.filterMode == FilterMode::Point ? 0 : 1);
  const VariantKey key{&texture, texture.Version(), s.x, s.y, s.w, s.h, d.w, d.h, tint8, filter, flip};
  // Drawn as it is, the subtree at rest goes through SDL: its upload is made
  // now, in the frame that is slow anyway, not in the first still one.
  if (tint8 == 0xFFFFFFFFu && s.w == d.w && s.h == d.h && flip == 0) Upload(texture);
  // Through a ready-made copy at this size and colour; a big picture gets one
  // (the frame after the motion draws the subtree directly, at this size); a
  // small one is scaled for the layer alone.
  auto it = variants_.find(key);
  const size_t pixels = static_cast<size_t>(d.w) * d.h;
  if (it == variants_.end() && pixels >= MIN_ANCHOR_PIXELS && pixels <= static_cast<size_t>(MAX_VARIANT_PIXELS) &&
      variantPixels_ + pixels <= VARIANT_BUDGET && !HasOtherVersions(texture)) {
    if (Variant made = MakeVariant(texture, key); made.texture) {
      it = variants_.emplace(key, made).first;
      variantPixels_ += made.pixels;
    }
  }
  if (it != variants_.end()) {
    it->second.lastUsedFrame = frame_;
    if (CompositeVariant(it->second, d, alpha8)) return true;
  }
  return DrawScaledPart(texture, key, d, alpha8);
}

bool SdlRenderer::CompositeVariant(const Variant& variant, SDL_Rect d, uint8_t alpha8) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(variant.texture, nullptr, &pixels, &pitch) != 0) return false;
  const bool blend = !(variant.opaque && alpha8 == 0xFF);
  const bool done =
      CompositeOnScreen(static_cast<const uint32_t*>(pixels), pitch / 4, d, alpha8, blend, variant.column);
  SDL_UnlockTexture(variant.texture);
  return done;
}

void SdlRenderer::DrawLayer(uint64_t id, Rect src, Rect dst, float alpha) {
  if (drawingLayer_) {
    layerFailed_ = true;
    return;
  }
  const uint8_t alpha8 = To8(alpha);
  auto it = layers_.find(id);
  if (ClippedAway() || alpha8 == 0 || it == layers_.end()) return;
  SoftLayer& layer = it->second;
  layer.lastUsedFrame = frame_;
  CpuTarget target;
  if (!CurrentCpuTarget(target) || dst.width <= 0 || dst.height <= 0) return;
  SDL_Rect s = ToSdl(src, screenSize_.y);
  const SDL_Rect held{layer.area.x, layer.area.y, layer.area.w, layer.area.h};
  if (!SDL_IntersectRect(&s, &held, &s)) return;
  const SDL_Rect d = ToSdl(dst, TargetHeight());
  SDL_Rect visible = d;
  if (d.w <= 0 || d.h <= 0 || !VisibleOnScreen(visible)) return;
  SDL_RenderFlush(renderer_);
  // Nearest pixel of the layer for every column shown, once (as for a near copy).
  const bool sameWidth = s.w == d.w;
  if (!sameWidth) {
    resampleColumns_.resize(static_cast<size_t>(visible.w));
    for (int x = 0; x < visible.w; ++x)
      resampleColumns_[static_cast<size_t>(x)] =
          s.x - layer.area.x +
          std::min(s.w - 1, static_cast<int>((static_cast<int64_t>(visible.x - d.x + x) * 2 + 1) * s.w / (2 * d.w)));
    resampleRow_.resize(static_cast<size_t>(visible.w));
  }
  int lastRow = -1;
  for (int y = 0; y < visible.h; ++y) {
    const int row = s.y - layer.area.y +
                    std::min(s.h - 1, static_cast<int>((static_cast<int64_t>(visible.y - d.y + y) * 2 + 1) * s.h / (2 * d.h)));
    const uint32_t* from = layer.pixels.data() + static_cast<ptrdiff_t>(row) * layer.area.w;
    if (sameWidth) {
      from += s.x - layer.area.x + (visible.x - d.x);
    } else {
      if (row != lastRow)
        for (int x = 0; x < visible.w; ++x) resampleRow_[static_cast<size_t>(x)] = from[resampleColumns_[static_cast<size_t>(x)]];
      lastRow = row;
      from = resampleRow_.data();
    }
    pixel_blend::OverPremultiplied(from, target.At(visible.x, visible.y + y), visible.w, alpha8);
  }
  ++stats_.drawCalls;
}

}  // namespace engine
