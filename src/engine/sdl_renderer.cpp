#include "engine/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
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
  OutputSize();
}

SdlRenderer::~SdlRenderer() {
  alive_.reset();
  ReleaseCachedTextures();
  if (targetTexture_) SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlRenderer::ReleaseCachedTextures() {
  for (auto& [key, entry] : cache_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  cache_.clear();
}

Vector2Int SdlRenderer::OutputSize() const {
  // With a picture as target SDL reports the picture's size; keep the screen's.
  if (!targetTexture_) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) screenSize_ = {w, h};
  }
  return screenSize_;
}

void SdlRenderer::BeginFrame(Color clear) {
  if (targetTexture_) SetTarget(nullptr);
  ++frame_;
  inFrame_ = true;
  stats_ = Stats{};
  OutputSize();
  screenClips_.clear();
  ApplyClip();
  Clear(clear);
}

void SdlRenderer::EndFrame() {
  if (targetTexture_) SetTarget(nullptr);
  if (!screenClips_.empty() && !warnedUnbalancedClip_) {
    warnedUnbalancedClip_ = true;
    Log::Warning("Renderer: a clip was pushed and never popped this frame");
  }
  screenClips_.clear();
  ApplyClip();
  if (keepFrameCopy_) frameCopy_ = ReadCurrentTarget(frameCopyWidth_, frameCopyHeight_);
  SDL_RenderPresent(renderer_);
  inFrame_ = false;
  stats_.cachedTextures = cache_.size();
  if (frame_ % 60 == 0) EvictUnused();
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
  // Our pixels are floats, bottom row first; SDL wants bytes, top row first.
  uploadBuffer_.resize(static_cast<size_t>(w) * h);
  const std::vector<Color>& pixels = texture.GetPixels();
  for (int y = 0; y < h; ++y) {
    const Color* src = &pixels[static_cast<size_t>(h - 1 - y) * w];
    uint32_t* dst = &uploadBuffer_[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      const Color& c = src[x];
      dst[x] = (uint32_t{To8(c.a)} << 24) | (uint32_t{To8(c.r)} << 16) | (uint32_t{To8(c.g)} << 8) | To8(c.b);
    }
  }
  SDL_UpdateTexture(entry.texture, nullptr, uploadBuffer_.data(), w * 4);
  ++stats_.uploads;
  return &entry;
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

void SdlRenderer::DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint) {
  if (ClippedAway() || tint.a <= 0.f) return;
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
  if (ClippedAway() || color.a <= 0.f) return;
  if (dst.width < 0) { dst.x += dst.width; dst.width = -dst.width; }
  if (dst.height < 0) { dst.y += dst.height; dst.height = -dst.height; }
  SDL_Rect d = ToSdl(dst, TargetHeight());
  if (d.w <= 0 || d.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, To8(color.r), To8(color.g), To8(color.b), To8(color.a));
  SDL_RenderFillRect(renderer_, &d);
  ++stats_.drawCalls;
}

void SdlRenderer::Clear(Color color) {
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
  SDL_SetRenderTarget(renderer_, nullptr);
  target_ = nullptr;
  targetTexture_ = nullptr;
  ApplyClip();
}

void SdlRenderer::SetTarget(RenderTexture* target) {
  SDL_Texture* texture = target ? BackingFor(*target) : nullptr;
  if (target && !texture) target = nullptr;  // logged; keep drawing to the screen
  if (texture == targetTexture_ && target == target_) return;
  if (SDL_SetRenderTarget(renderer_, texture) != 0) {
    Log::Error(std::string("Renderer: cannot draw into an off-screen picture: ") + SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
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
  if (ClippedAway() || tint.a <= 0.f || &picture == target_) return;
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
  if (clips.empty()) {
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
  if (!inFrame_ && !readableAfterPresent_ && !frameCopy_.empty()) {
    pixels = frameCopy_;
    width = frameCopyWidth_;
    height = frameCopyHeight_;
  } else {
    if (!inFrame_ && !readableAfterPresent_ && !warnedUnreadable_) {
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

}  // namespace engine
