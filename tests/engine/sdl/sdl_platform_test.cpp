// The window backend, driven by raw SDL events: tests run it on SDL's
// offscreen video driver (or a real one, when the environment names it).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/renderer.h"
#include "engine/sdl/sdl_platform.h"

using namespace engine;

namespace {

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Offscreen windows would otherwise push their pixels through a hidden GL
    // context, whose driver leaks by the sanitizer's count.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // With no display the window would be refused: ask for offscreen by name.
    if (!driver && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      driver = "offscreen";
    }
    if (SDL_strcmp(driver ? driver : "", "offscreen") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    platform = std::make_unique<SdlPlatform>();
    if (!platform->Valid()) GTEST_SKIP() << "no SDL window here";
    std::vector<InputEvent> startup;
    platform->PollEvents(startup);  // what the window system says on opening
  }
  std::vector<InputEvent> Poll() {
    std::vector<InputEvent> out;
    platform->PollEvents(out);
    return out;
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  static void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
  }
  std::unique_ptr<SdlPlatform> platform;
};

// Sets or clears environment variables for one test, and puts them back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (auto [name, value] : values) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

// No X11, no Wayland, no driver asked for: SDL settles on its offscreen
// driver by itself, and a window nobody sees must not be opened.
TEST(SdlPlatformDisplay, AQuietlyChosenWindowlessDriverIsNoDisplay) {
  ScopedEnvironment env{{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}};
  SdlPlatform platform;
  if (platform.Valid()) GTEST_SKIP() << "a display answered without X11 or Wayland";
  EXPECT_TRUE(platform.NoDisplay());
}

// CI and the window tests ask for offscreen by name: that keeps working.
// (The sanitizer preset leaves this one out: the offscreen driver's GL window
// leaks inside the driver by the leak checker's count.)
TEST(SdlPlatformDisplay, AnOffscreenDriverAskedForByNameOpensItsWindow) {
  ScopedEnvironment env{{"DISPLAY", nullptr},
                        {"WAYLAND_DISPLAY", nullptr},
                        {"SDL_VIDEODRIVER", "offscreen"},
                        {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
  SdlPlatform platform;
  EXPECT_FALSE(platform.NoDisplay());
  EXPECT_TRUE(platform.Valid());
}

TEST_F(SdlPlatformTest, OpensAPortraitWindowAndDraws) {
  Vector2Int size = platform->ScreenSize();
  EXPECT_GT(size.y, size.x);
  Renderer& r = platform->GetRenderer();
  static_cast<void>(r.OutputSize());
  r.BeginFrame(Color::White());
  r.FillRect(Rect(0, 0, 10, 10), Color(1, 0, 0));
  auto frame = r.ReadPixels();  // inside the frame: readable on every renderer
  r.EndFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetPixel(2, 2), Color(1, 0, 0, 1));
  EXPECT_EQ(frame->GetPixel(20, 20), Color(1, 1, 1, 1));
  EXPECT_FALSE(platform->IsHeadless());
  EXPECT_EQ(platform->Kind(), RuntimePlatform::Desktop);
  double before = platform->Now();
  platform->WaitForEvent(0.005);
  platform->Sleep(0.002);
  EXPECT_GT(platform->Now(), before);
  static_cast<void>(platform->Locale());  // whatever the machine prefers, or empty
}

TEST_F(SdlPlatformTest, AWakeFromAnotherThreadEndsAnEndlessWaitAndIsNoInput) {
  const Platform::Waker wake = platform->GetWaker();
  ASSERT_NE(wake, nullptr);
  // Sent before the wait begins, as a worker may: the wait still ends at once.
  std::thread worker(wake);
  worker.join();
  platform->WaitForEvent(std::numeric_limits<double>::infinity());
  EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlPlatformTest, MouseBecomesPointerZeroInDrawablePixelsWithYUp) {
  Vector2Int size = platform->ScreenSize();
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Mouse(SDL_MOUSEMOTION, 30, 40);
  Mouse(SDL_MOUSEBUTTONUP, 30, 40);
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, 0, SDL_BUTTON_RIGHT);      // only the primary button
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);         // made up from a touch
  Mouse(SDL_MOUSEMOTION, 50, 50, SDL_TOUCH_MOUSEID);
  auto events = Poll();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(events[1].type, InputEvent::Type::PointerMove);
  EXPECT_EQ(events[2].type, InputEvent::Type::PointerUp);
  // Window points map onto drawable pixels (the same here: no high-DPI scaling).
  EXPECT_FLOAT_EQ(events[0].position.x, 10.5f);
  EXPECT_FLOAT_EQ(events[0].position.y, static_cast<float>(size.y) - 20.5f);
  EXPECT_EQ(events[0].pointerId, 0);
}

TEST_F(SdlPlatformTest, FingersGetSmallPointerIdsThatAreReused) {
  Vector2Int size = platform->ScreenSize();
  Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 2002, 0.1f, 0.9f);
  Finger(SDL_FINGERMOTION, 2002, 0.2f, 0.8f);
  Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 3003, 0.3f, 0.3f);
  Finger(SDL_FINGERMOTION, 4004, 0.3f, 0.3f);  // never went down: ignored
  auto events = Poll();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_FLOAT_EQ(events[0].position.x, 0.5f * static_cast<float>(size.x));
  EXPECT_FLOAT_EQ(events[0].position.y, 0.75f * static_cast<float>(size.y));
  EXPECT_EQ(events[1].pointerId, 1);
  EXPECT_EQ(events[2].type, InputEvent::Type::PointerMove);
  EXPECT_EQ(events[2].pointerId, 1);
  EXPECT_EQ(events[3].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(events[3].pointerId, 0);
  EXPECT_EQ(events[4].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(events[4].pointerId, 0) << "the freed id is taken again";
}

TEST_F(SdlPlatformTest, KeysAndWindowStateBecomeBackPauseResumeAndQuit) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  key.key.repeat = 1;  // held down: once is enough
  Push(key);
  key.key.repeat = 0;
  key.key.keysym.sym = SDLK_AC_BACK;
  Push(key);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second Paused
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event app{};
  app.type = SDL_APP_WILLENTERBACKGROUND;
  Push(app);
  app.type = SDL_APP_DIDENTERFOREGROUND;
  Push(app);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  auto events = Poll();
  std::vector<InputEvent::Type> types;
  for (auto& e : events) types.push_back(e.type);
  using T = InputEvent::Type;
  EXPECT_EQ(types, (std::vector<T>{T::Back, T::Back, T::Paused, T::Resumed, T::Paused, T::Resumed, T::Quit}));
}
