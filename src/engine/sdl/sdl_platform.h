#pragma once
// The real thing: a resizable portrait window (high-DPI aware), a GPU
// renderer with vsync (SDL's software renderer when there is no GPU), mouse
// and touch as pointer events in drawable pixels (origin bottom left), Escape
// or the phone's back key as Back, focus, minimising and backgrounding as
// Paused/Resumed. The same code serves SDL's Android and iOS builds.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

class SdlPlatform final : public Platform {
 public:
  struct Options {
    std::string title = "Nonogram";
    int width = 540;  // window size in screen points; portrait
    int height = 960;
    bool vsync = true;
    bool forceSoftware = false;  // skip the GPU renderer
  };

  SdlPlatform();
  explicit SdlPlatform(const Options& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when no window or renderer could be made (logged), or when there
  // is no display.
  bool Valid() const { return renderer_ != nullptr; }
  // No window system answered and SDL fell back to a window-less driver that
  // nobody asked for (SDL_VIDEODRIVER names the ones wanted on purpose).
  // Not logged: the caller says what to do instead.
  bool NoDisplay() const { return noDisplay_; }
  // The SDL render driver in use ("opengl", "software", ...).
  std::string RendererName() const;

  void PollEvents(std::vector<InputEvent>& out) override;
  Renderer& GetRenderer() override;
  Vector2Int ScreenSize() const override;
  double Now() const override;
  void WaitForEvent(double timeoutSeconds) override;
  void Sleep(double seconds) override;
  bool IsHeadless() const override { return false; }
  RuntimePlatform Kind() const override;
  std::string Locale() const override;
  bool OpenURL(const std::string& url) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Renderer> drawing_;
  bool noDisplay_ = false;
};

}  // namespace engine
