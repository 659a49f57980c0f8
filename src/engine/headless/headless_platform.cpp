/*
 * Keeps a drawing target, a clock and an input queue in memory. CreateTarget ends with either an
 * SDL-backed renderer or a null one, and GetRenderer hands out whichever exists. Resize replaces
 * the target and queues its event behind the injected ones, for PollEvents to drain.
 */
#include "engine/headless/headless_platform.h"

#include "engine/null_renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/sdl_renderer.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  CreateTarget();
}

HeadlessPlatform::~HeadlessPlatform() { DestroyTarget(); }

void HeadlessPlatform::CreateTarget() {
  // ARGB8888 is the format SDL's software blitters are fastest on.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // One test covers both failures: without a surface, renderer_ is still null here.
  if (!renderer_) {
    Log::Error(std::string("Headless: cannot create the software renderer: ") + SDL_GetError());
    nowhere_ = std::make_unique<NullRenderer>(Vector2Int{width_, height_});
    return;
  }
  drawing_ = std::make_unique<SdlRenderer>(renderer_, true);
  drawing_->SetScreenSurface(surface_);
}

void HeadlessPlatform::DestroyTarget() {
  // The wrapper goes before the SDL renderer it was given, and that renderer before the surface it
  // draws into.
  drawing_.reset();
  nowhere_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  // CreateTarget tests renderer_ for success, so a stale pointer would pass for a working
  // renderer.
  renderer_ = nullptr;
  surface_ = nullptr;
}

void HeadlessPlatform::PollEvents(std::vector<InputEvent>& out) {
  while (!pending_.empty()) {
    out.push_back(pending_.front());
    pending_.pop_front();
  }
}

Renderer& HeadlessPlatform::GetRenderer() {
  if (drawing_) return *drawing_;
  return *nowhere_;
}

void HeadlessPlatform::Sleep(double seconds) {
  if (seconds > 0) now_ += seconds;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
  Log::Info("Open URL: " + url);
  openedUrls_.push_back(url);
  return true;
}

void HeadlessPlatform::InjectEvent(const InputEvent& event) { pending_.push_back(event); }

void HeadlessPlatform::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Compared after clamping: 0 by 0 on a 1 by 1 screen changes nothing and queues no event.
  if (width == width_ && height == height_) return;
  DestroyTarget();
  width_ = width;
  height_ = height;
  CreateTarget();
  InputEvent resized;
  resized.type = InputEvent::Type::Resized;
  resized.position = Vector2(static_cast<float>(width), static_cast<float>(height));
  pending_.push_back(resized);
}

}  // namespace engine
