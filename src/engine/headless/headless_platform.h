#pragma once
// No window: SDL's software renderer draws into a surface in memory. The
// clock moves only when the frame loop sleeps (a fixed step per frame), input
// comes from InjectEvent, and the same frames give the same pixels on every
// run, so tests, screenshots and scripted runs can compare them byte for byte.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/reference_screen.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

class HeadlessPlatform final : public Platform {
 public:
  static constexpr int DEFAULT_WIDTH = REFERENCE_WIDTH;
  static constexpr int DEFAULT_HEIGHT = REFERENCE_HEIGHT;

  explicit HeadlessPlatform(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // False when the surface or renderer could not be made (logged); drawing
  // then goes nowhere but the platform still runs.
  bool Valid() const { return renderer_ != nullptr; }

  void PollEvents(std::vector<InputEvent>& out) override;
  Renderer& GetRenderer() override;
  Vector2Int ScreenSize() const override { return {width_, height_}; }
  double Now() const override { return now_; }
  void WaitForEvent(double /*timeoutSeconds*/) override {}
  void Sleep(double seconds) override;
  bool IsHeadless() const override { return true; }
  RuntimePlatform Kind() const override { return RuntimePlatform::Headless; }
  std::string Locale() const override { return locale_; }
  // Nothing to open: records the address (OpenedUrls) and logs it.
  bool OpenURL(const std::string& url) override;

  // Scripted input: delivered by the next PollEvents, in order.
  void InjectEvent(const InputEvent& event);
  // A new screen size; the picture is cleared and a Resized event queued.
  void Resize(int width, int height);
  void SetLocale(std::string locale) { locale_ = std::move(locale); }
  // Advances the clock without a frame (scripts that wait).
  void AdvanceTime(double seconds) { Sleep(seconds); }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

 private:
  void CreateTarget();
  void DestroyTarget();

  int width_, height_;
  double now_ = 0;
  std::string locale_ = "en-US";
  std::deque<InputEvent> pending_;
  std::vector<std::string> openedUrls_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawing_;
  std::unique_ptr<Renderer> nowhere_;  // used when the renderer could not be made
};

}  // namespace engine
