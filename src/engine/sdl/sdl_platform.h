#pragma once
// The real thing: a resizable portrait window (high-DPI aware), a GPU
// renderer with vsync (SDL's software renderer when there is no GPU, or when
// the GL would only draw on the CPU: ChooseWindowRenderer), mouse
// and touch as pointer events in drawable pixels (origin bottom left), Escape
// or the phone's back key as Back, focus, minimising and backgrounding as
// Paused/Resumed. The same code serves SDL's Android and iOS builds.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"
#include "engine/sdl/window_renderer_choice.h"
#include "engine/texture.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

class SdlPlatform final : public Platform {
 public:
  // What the window shows the moment it opens, before the GPU renderer has
  // started (tens of ms on a software GL) and before the first scene is
  // built: a vertical gradient and one picture, placed in reference units
  // the way a canvas that fits the reference (Expand) would place it.
  struct FirstFrame {
    Color bottom = Color::White();
    Color top = Color::White();
    TexturePtr picture;
    Vector2 reference{1080, 1920};
    Vector2 anchor{0.5f, 1};  // share of the screen the centre is measured from
    Vector2 centre;           // of the picture, from the anchor, reference units, y up
    Vector2 size;             // reference units
  };

  struct Options {
    std::string title = "Nonogram";
    int width = 540;  // window size in screen points; portrait
    int height = 960;
    bool vsync = true;
    // Automatic: the GPU unless its GL would draw on the CPU (see
    // ChooseWindowRenderer); decided before the window is made.
    RendererRequest renderer = RendererRequest::Automatic;
    std::optional<FirstFrame> firstFrame;
  };

  // The picture's rectangle in window pixels (origin top left, y down) for a
  // window of `window` pixels.
  static Rect FirstFramePictureRect(const FirstFrame& frame, Vector2Int window);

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
  Waker GetWaker() const override;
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
