#include "engine/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/log.h"
#include "engine/null_renderer.h"
#include "engine/sdl_renderer.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

namespace {

// The event another thread pushes to wake the loop; 0 until SDL hands one out.
std::atomic<Uint32> wakeEventType{0};

void PushWakeEvent() {
  const Uint32 type = wakeEventType.load();
  if (type == 0) return;
  SDL_Event ev{};
  ev.type = type;
  // Fails harmlessly once the event queue has shut down.
  SDL_PushEvent(&ev);
}

// SDL's drivers that draw into memory and show nothing.
bool IsWindowless(const char* driver) {
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// Whether SDL_VIDEODRIVER (or its hint, a comma-separated list) names `driver`.
bool AskedFor(const char* driver) {
  const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!wanted) return false;
  const std::string list = wanted;
  size_t from = 0;
  while (from <= list.size()) {
    const size_t comma = std::min(list.find(',', from), list.size());
    if (SDL_strcasecmp(list.substr(from, comma - from).c_str(), driver) == 0) return true;
    from = comma + 1;
  }
  return false;
}

// The picture scaled to w x h by averaging the source pixels under each
// target pixel (weighted by alpha, so clear pixels lend no colour): a logo a
// quarter of its size stays smooth. ARGB8888 words, top row first.
std::vector<uint32_t> AreaScaled(const Texture& picture, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  const float fx = static_cast<float>(picture.width()) / static_cast<float>(w);
  const float fy = static_cast<float>(picture.height()) / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    // Rows of the picture from the top; it stores its bottom row first.
    const int top0 = static_cast<int>(static_cast<float>(y) * fy);
    const int top1 = std::max(top0 + 1, static_cast<int>(static_cast<float>(y + 1) * fy));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(static_cast<float>(x) * fx);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<float>(x + 1) * fx));
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int ty = top0; ty < top1; ++ty)
        for (int tx = x0; tx < x1; ++tx, ++n) {
          const Color32 c = picture.GetPixel32(tx, picture.height() - 1 - ty);
          r += static_cast<float>(c.r) * c.a;
          g += static_cast<float>(c.g) * c.a;
          b += static_cast<float>(c.b) * c.a;
          a += c.a;
        }
      uint32_t word = 0;
      if (a > 0) {
        auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.f, 255.f)); };
        word = (channel(a / static_cast<float>(n)) << 24) | (channel(r / a) << 16) | (channel(g / a) << 8) |
               channel(b / a);
      }
      out[static_cast<size_t>(y) * w + x] = word;
    }
  }
  return out;
}

// Straight onto the window's own pixels (X11 shared memory, no GL), so the
// frame is there as soon as the window is.
void ShowFirstFrame(SDL_Window* window, const SdlPlatform::FirstFrame& frame) {
  // A window surface of its own, not one drawn through a GPU texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen || screen->w <= 0 || screen->h <= 0) return;
  for (int y = 0; y < screen->h; ++y) {
    const float t = screen->h > 1 ? 1.f - static_cast<float>(y) / static_cast<float>(screen->h - 1) : 0.f;
    const Color c = Color::Lerp(frame.bottom, frame.top, t);
    const SDL_Rect row{0, y, screen->w, 1};
    SDL_FillRect(screen, &row,
                 SDL_MapRGB(screen->format, static_cast<Uint8>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255)),
                            static_cast<Uint8>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255)),
                            static_cast<Uint8>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255))));
  }
  const Rect place = SdlPlatform::FirstFramePictureRect(frame, {screen->w, screen->h});
  const int w = static_cast<int>(std::lround(place.width)), h = static_cast<int>(std::lround(place.height));
  if (frame.picture && !frame.picture->Empty() && w > 0 && h > 0) {
    std::vector<uint32_t> pixels = AreaScaled(*frame.picture, w, h);
    SDL_Surface* logo =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (logo) {
      SDL_SetSurfaceBlendMode(logo, SDL_BLENDMODE_BLEND);
      SDL_Rect at{static_cast<int>(std::lround(place.x)), static_cast<int>(std::lround(place.y)), w, h};
      SDL_BlitSurface(logo, nullptr, screen, &at);
      SDL_FreeSurface(logo);
    }
  }
  SDL_UpdateWindowSurface(window);
}

// Whether the X server offers Mesa direct rendering (DRI3, DRI2) or a
// vendor's own GL; without them GLX draws with llvmpipe or softpipe. Asked on
// a connection of our own through the libX11 SDL has loaded already, so no
// GL library is loaded to find out. True when it cannot tell.
bool XServerDirectRendering() {
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return true;
  using OpenDisplay = void* (*)(const char*);
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  using CloseDisplay = int (*)(void*);
  auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(x11, "XOpenDisplay"));
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
  auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(x11, "XCloseDisplay"));
  bool direct = true;
  if (open && query && close) {
    if (void* display = open(nullptr)) {
      int opcode = 0, event = 0, error = 0;
      direct = false;
      for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (query(display, extension, &opcode, &event, &error)) direct = true;
      close(display);
    }
  }
  SDL_UnloadObject(x11);
  return direct;
}

WindowRendererChoice ChooseRenderer(RendererRequest request) {
  WindowRendererFacts facts;
  facts.request = request;
  if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) facts.renderDriverHint = hint;
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
  facts.phone = true;
#endif
  if (const char* driver = SDL_GetCurrentVideoDriver()) facts.videoDriver = driver;
  if (const char* v = SDL_getenv("LIBGL_ALWAYS_SOFTWARE")) facts.libglAlwaysSoftware = v;
  if (const char* v = SDL_getenv("GALLIUM_DRIVER")) facts.galliumDriver = v;
  // Only the automatic choice on X11 needs the server's answer.
  if (request == RendererRequest::Automatic && facts.renderDriverHint.empty() && !facts.phone &&
      SDL_strcasecmp(facts.videoDriver.c_str(), "x11") == 0)
    facts.serverDirectRendering = XServerDirectRendering();
  return ChooseWindowRenderer(facts);
}

}  // namespace

Rect SdlPlatform::FirstFramePictureRect(const FirstFrame& frame, Vector2Int window) {
  const float sx = static_cast<float>(window.x) / frame.reference.x;
  const float sy = static_cast<float>(window.y) / frame.reference.y;
  const float scale = std::min(sx, sy);
  const float cx = frame.anchor.x * static_cast<float>(window.x) + frame.centre.x * scale;
  const float cyUp = frame.anchor.y * static_cast<float>(window.y) + frame.centre.y * scale;
  const float w = frame.size.x * scale, h = frame.size.y * scale;
  return Rect(cx - w / 2, static_cast<float>(window.y) - cyUp - h / 2, w, h);
}

struct SdlPlatform::Impl {
  bool sdlStarted = false;
  bool paused = false;
  Uint64 startCounter = 0;
  double counterPeriod = 1.0;
  // SDL finger id per pointer id, and whether that pointer id is taken:
  // the first finger down is pointer 0, a second one 1, and freed ids are reused.
  std::vector<SDL_FingerID> fingers;
  std::vector<bool> used;

  int PointerForFinger(SDL_FingerID id, bool allocate) {
    for (size_t i = 0; i < fingers.size(); ++i)
      if (used[i] && fingers[i] == id) return static_cast<int>(i);
    if (!allocate) return -1;
    for (size_t i = 0; i < fingers.size(); ++i)
      if (!used[i]) {
        used[i] = true;
        fingers[i] = id;
        return static_cast<int>(i);
      }
    fingers.push_back(id);
    used.push_back(true);
    return static_cast<int>(fingers.size() - 1);
  }
  void ReleaseFinger(int pointer) {
    if (pointer >= 0 && static_cast<size_t>(pointer) < used.size()) used[static_cast<size_t>(pointer)] = false;
  }
};

SdlPlatform::SdlPlatform() : SdlPlatform(Options{}) {}

SdlPlatform::SdlPlatform(const Options& options) : impl_(std::make_unique<Impl>()) {
  // Touch arrives as finger events; the mouse must not pose as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL: cannot start video: ") + SDL_GetError());
    drawing_ = std::make_unique<NullRenderer>();
    return;
  }
  impl_->sdlStarted = true;
  if (wakeEventType.load() == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) wakeEventType.store(type);
  }
  // With no window system to talk to, SDL quietly settles on its offscreen
  // driver: a window nobody can see, running until killed. Only a driver
  // asked for by name (tests, CI) may be window-less.
  if (const char* driver = SDL_GetCurrentVideoDriver(); IsWindowless(driver) && !AskedFor(driver)) {
    noDisplay_ = true;
    drawing_ = std::make_unique<NullRenderer>();
    return;
  }
  impl_->startCounter = SDL_GetPerformanceCounter();
  impl_->counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());

  // The GPU renderer needs an OpenGL window; SDL would otherwise destroy a
  // plain one and make it again, which shows as a flash of a first window.
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const WindowRendererChoice choice = ChooseRenderer(options.renderer);
  if (choice.renderer == WindowRenderer::Gpu) {
    windowFlags |= SDL_WINDOW_OPENGL;
  } else {
    // The window's own pixels, not a GPU texture behind them (SDL would make
    // an OpenGL renderer for that, and the window again with it).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Log::Info("Drawing in software: " + choice.reason);
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.width), std::max(1, options.height), windowFlags);
  if (!window_ && (windowFlags & SDL_WINDOW_OPENGL)) {
    Log::Warning(std::string("SDL: no OpenGL window (") + SDL_GetError() + "), drawing in software");
    windowFlags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), windowFlags);
  }
  if (!window_) {
    Log::Error(std::string("SDL: cannot open a window: ") + SDL_GetError());
    drawing_ = std::make_unique<NullRenderer>();
    return;
  }
  if (options.firstFrame) ShowFirstFrame(window_, *options.firstFrame);
  if (windowFlags & SDL_WINDOW_OPENGL) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) Log::Warning(std::string("SDL: no GPU renderer (") + SDL_GetError() + "), drawing in software");
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log::Error(std::string("SDL: cannot create a renderer: ") + SDL_GetError());
    drawing_ = std::make_unique<NullRenderer>();
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  auto drawing = std::make_unique<SdlRenderer>(renderer_, software);
  // The GPU draws into a screen-sized layer that outlives each present, so a
  // frame redraws only what changed (on llvmpipe a drag costs a third less).
  if (!software) drawing->SetScreenLayer(true);
  // In software our own loops draw into the window's pixels beside SDL's.
  else drawing->SetScreenWindow(window_);
  drawing_ = std::move(drawing);
  Vector2Int size = ScreenSize();
  Log::Info("Window " + std::to_string(size.x) + "x" + std::to_string(size.y) + " pixels, renderer " +
            (info.name ? info.name : "?"));
}

SdlPlatform::~SdlPlatform() {
  drawing_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (impl_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlPlatform::RendererName() const {
  if (!renderer_) return {};
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
  return info.name;
}

Renderer& SdlPlatform::GetRenderer() { return *drawing_; }

Vector2Int SdlPlatform::ScreenSize() const {
  // The renderer keeps the screen size even while drawing into a picture.
  if (renderer_) return drawing_->OutputSize();
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

double SdlPlatform::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - impl_->startCounter) * impl_->counterPeriod;
}

void SdlPlatform::WaitForEvent(double timeoutSeconds) {
  // Nothing due: sleep until input, the window system or another thread
  // (PushWakeEvent) says something.
  if (std::isinf(timeoutSeconds)) {
    SDL_WaitEvent(nullptr);
    return;
  }
  // Rounded up: waking a hair before a routine's time would only run an
  // empty frame and wait again.
  int ms = static_cast<int>(std::ceil(std::clamp(timeoutSeconds, 0.0, 3600.0) * 1000.0));
  SDL_WaitEventTimeout(nullptr, ms);
}

Platform::Waker SdlPlatform::GetWaker() const { return impl_->sdlStarted ? &PushWakeEvent : nullptr; }

void SdlPlatform::Sleep(double seconds) {
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

RuntimePlatform SdlPlatform::Kind() const {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return RuntimePlatform::IPhone;
#else
  return RuntimePlatform::Desktop;
#endif
}

namespace {

// A POSIX locale ("de_DE.UTF-8@euro") as "de-DE"; empty for "C", "POSIX" or nothing.
std::string FromPosixLocale(const char* value) {
  if (!value) return {};
  std::string locale(value);
  locale = locale.substr(0, locale.find_first_of(".@:"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::replace(locale.begin(), locale.end(), '_', '-');
  return locale;
}

}  // namespace

std::string SdlPlatform::Locale() const {
  // The categories that override LANG come first, as every desktop program reads them.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES"})
    if (std::string locale = FromPosixLocale(SDL_getenv(variable)); !locale.empty()) return locale;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string result;
  if (locales && locales[0].language) {
    result = locales[0].language;
    if (locales[0].country && *locales[0].country) result += std::string("-") + locales[0].country;
  }
  if (locales) SDL_free(locales);
  if (result.empty() || result == "C" || result == "POSIX") result = FromPosixLocale(SDL_getenv("LANG"));
  return result;
}

bool SdlPlatform::OpenURL(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("Cannot open " + url + ": " + SDL_GetError());
  return false;
}

void SdlPlatform::PollEvents(std::vector<InputEvent>& out) {
  if (!impl_->sdlStarted) return;
  // Window points to drawable pixels (they differ on high-DPI screens), y flipped.
  Vector2Int drawable = ScreenSize();
  int windowW = 1, windowH = 1;
  if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
  float sx = windowW > 0 ? static_cast<float>(drawable.x) / static_cast<float>(windowW) : 1.f;
  float sy = windowH > 0 ? static_cast<float>(drawable.y) / static_cast<float>(windowH) : 1.f;
  auto fromWindow = [&](int x, int y) {
    return Vector2((static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawable.y) - (static_cast<float>(y) + 0.5f) * sy);
  };
  auto fromTouch = [&](float x, float y) {
    return Vector2(x * static_cast<float>(drawable.x), (1.f - y) * static_cast<float>(drawable.y));
  };
  auto emit = [&](InputEvent::Type type, int pointer = 0, Vector2 position = {}) {
    InputEvent e;
    e.type = type;
    e.pointerId = pointer;
    e.position = position;
    out.push_back(e);
  };
  auto setPaused = [&](bool paused) {
    if (impl_->paused == paused) return;
    impl_->paused = paused;
    emit(paused ? InputEvent::Type::Paused : InputEvent::Type::Resumed);
  };

  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        emit(InputEvent::Type::Quit);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Vector2Int size = drawing_->OutputSize();
            emit(InputEvent::Type::Resized, 0, Vector2(static_cast<float>(size.x), static_cast<float>(size.y)));
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            setPaused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            setPaused(false);
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
          emit(InputEvent::Type::Back);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touch also arrives as made-up mouse clicks; the finger events carry it.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        emit(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, 0,
             fromWindow(ev.button.x, ev.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        emit(InputEvent::Type::PointerMove, 0, fromWindow(ev.motion.x, ev.motion.y));
        break;
      case SDL_FINGERDOWN: {
        int pointer = impl_->PointerForFinger(ev.tfinger.fingerId, true);
        emit(InputEvent::Type::PointerDown, pointer, fromTouch(ev.tfinger.x, ev.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION: {
        int pointer = impl_->PointerForFinger(ev.tfinger.fingerId, false);
        if (pointer >= 0) emit(InputEvent::Type::PointerMove, pointer, fromTouch(ev.tfinger.x, ev.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        int pointer = impl_->PointerForFinger(ev.tfinger.fingerId, false);
        if (pointer < 0) break;
        emit(InputEvent::Type::PointerUp, pointer, fromTouch(ev.tfinger.x, ev.tfinger.y));
        impl_->ReleaseFinger(pointer);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace engine
