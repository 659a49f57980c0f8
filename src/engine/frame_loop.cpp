#include "engine/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/internal/registry.h"
#include "engine/log.h"
#include "engine/main_thread_dispatcher.h"
#include "engine/node.h"
#include "engine/null_renderer.h"
#include "engine/reference_screen.h"
#include "engine/renderer.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

namespace {

constexpr double IDLE_RELEASE_SECONDS = 1.0;

// Logic-only runs: no window, no drawing, a clock that moves by the fixed step.
class NullPlatform final : public Platform {
 public:
  void PollEvents(std::vector<InputEvent>&) override {}
  Renderer& GetRenderer() override { return renderer_; }
  Vector2Int ScreenSize() const override { return REFERENCE_SCREEN; }
  double Now() const override { return now_; }
  void WaitForEvent(double) override {}
  void Sleep(double seconds) override { now_ += seconds; }
  bool IsHeadless() const override { return true; }
  RuntimePlatform Kind() const override { return RuntimePlatform::Headless; }
  std::string Locale() const override { return "en-US"; }
  bool OpenURL(const std::string&) override { return false; }

 private:
  NullRenderer renderer_;
  double now_ = 0;
};

struct LoopState {
  Platform* platform = nullptr;
  std::unique_ptr<NullPlatform> nullPlatform;
  double fixedStep = 1.0 / 60.0;
  double lastNow = 0;
  bool started = false;
  FrameLoop::DrawPass drawPass;
  FrameLoop::InputHandler inputHandler;
  Event<> beforeDraw;
  Event<> frameEnd;
  bool redrawRequested = true;
  double awakeUntil = 0;
  int64_t framesDrawn = 0;
  bool lastDrew = false;
  int idleFrames = 0;
  double idleSince = 0;
  bool idleMemoryReleased = false;
  std::vector<InputEvent> events;
};
LoopState& L() {
  static LoopState s;
  return s;
}

}  // namespace

void FrameLoop::Init(Platform* platform) {
  auto& s = L();
  s.platform = platform;
  Application::SetPlatformImpl(platform);
  if (platform) Application::SetPlatform(platform->Kind());
  s.lastNow = platform ? platform->Now() : 0;
  s.started = false;
  s.redrawRequested = true;
}

void FrameLoop::InitForTests() {
  auto& s = L();
  SceneManager::Reset();
  RoutineScheduler::Clear();
  MainThreadDispatcher::Clear();
  ComponentRegistry::Compact();
  Time::ResetForTests();
  Application::ResetForTests();
  s.nullPlatform = std::make_unique<NullPlatform>();
  s.fixedStep = 1.0 / 60.0;
  s.drawPass = nullptr;
  s.inputHandler = nullptr;
  s.framesDrawn = 0;
  Init(s.nullPlatform.get());
}

void FrameLoop::Shutdown() {
  SceneManager::Reset();
  RoutineScheduler::Clear();
  auto& s = L();
  s.drawPass = nullptr;
  s.inputHandler = nullptr;
  Application::SetPlatformImpl(nullptr);
  s.platform = nullptr;
}

void FrameLoop::SetFixedStep(double seconds) { L().fixedStep = seconds > 0 ? seconds : 1.0 / 60.0; }
double FrameLoop::FixedStep() { return L().fixedStep; }
void FrameLoop::SetDrawPass(DrawPass pass) { L().drawPass = std::move(pass); }
void FrameLoop::SetInputHandler(InputHandler handler) { L().inputHandler = std::move(handler); }
Event<>& FrameLoop::onBeforeDraw() { return L().beforeDraw; }
Event<>& FrameLoop::onFrameEnd() { return L().frameEnd; }
void FrameLoop::RequestRedraw() { L().redrawRequested = true; }
void FrameLoop::KeepAwake(float seconds) {
  auto& s = L();
  s.awakeUntil = std::max(s.awakeUntil, Time::unscaledTimeAsDouble() + seconds);
}
int64_t FrameLoop::FramesDrawn() { return L().framesDrawn; }
bool FrameLoop::LastFrameDrew() { return L().lastDrew; }
Platform* FrameLoop::GetPlatform() { return L().platform; }

void FrameLoop::RunFrame() {
  auto& s = L();
  if (!s.platform) InitForTests();
  Platform& platform = *s.platform;

  // Time: a fixed step when headless, the measured one (capped) otherwise.
  double delta;
  if (platform.IsHeadless()) {
    delta = s.fixedStep;
  } else {
    double now = platform.Now();
    delta = s.started ? std::clamp(now - s.lastNow, 0.0, 0.1) : 0;
    s.lastNow = now;
  }
  s.started = true;
  Time::BeginFrame(delta);

  // Results handed over by other threads (network replies) come first.
  MainThreadDispatcher::RunPending();

  // Input.
  s.events.clear();
  platform.PollEvents(s.events);
  for (auto& e : s.events) {
    switch (e.type) {
      case InputEvent::Type::Quit: Application::Quit(); break;
      case InputEvent::Type::Paused: Application::SetPaused(true); break;
      case InputEvent::Type::Resumed: Application::SetPaused(false); break;
      case InputEvent::Type::Back: Application::onBackPressed().Raise(); break;
      case InputEvent::Type::Resized: s.redrawRequested = true; break;
      default: break;
    }
  }
  if (s.inputHandler) s.inputHandler(s.events);

  ComponentRegistry::RunStarts();
  ComponentRegistry::RunUpdates(false);
  RoutineScheduler::Step(false);
  ComponentRegistry::RunStarts();
  ComponentRegistry::RunUpdates(true);
  RoutineScheduler::Step(true);
  s.beforeDraw.Raise();
  ComponentRegistry::ProcessDestroyQueue();
  SceneManager::ProcessPendingLoad();
  ComponentRegistry::Compact();

  // Draw, only when something changed.
  s.lastDrew = false;
  if (s.drawPass) {
    bool force = s.redrawRequested;
    s.redrawRequested = false;
    s.lastDrew = s.drawPass(platform.GetRenderer(), force);
    if (s.lastDrew) ++s.framesDrawn;
  }
  s.frameEnd.Raise();

  // Pace, or sleep while idle.
  bool busy = !s.events.empty() || s.lastDrew || RoutineScheduler::ActiveCount() > 0 ||
              Time::unscaledTimeAsDouble() < s.awakeUntil;
  s.idleFrames = busy ? 0 : s.idleFrames + 1;
  if (s.idleFrames == 1) s.idleSince = platform.Now();
  if (busy) s.idleMemoryReleased = false;
  double frameTime = 1.0 / Application::EffectiveFrameRate();
  if (platform.IsHeadless()) {
    platform.Sleep(s.fixedStep);
  } else if (s.idleFrames > 2) {
    // A second without a change: give back the drawing caches, a mixer nobody
    // hears and the heap's free pages, so a game left open holds little more
    // than its pictures.
    if (!s.idleMemoryReleased && platform.Now() - s.idleSince >= IDLE_RELEASE_SECONDS) {
      s.idleMemoryReleased = true;
      platform.GetRenderer().ReleaseIdleMemory();
      Audio::CloseIfUnheard();
#if defined(__GLIBC__)
      malloc_trim(0);
#endif
    }
    platform.WaitForEvent(0.5);
  } else {
    double elapsed = platform.Now() - s.lastNow;
    if (elapsed < frameTime) platform.Sleep(frameTime - elapsed);
  }
}

void FrameLoop::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void FrameLoop::RunSeconds(float seconds) {
  double until = Time::timeAsDouble() + seconds;
  // A guard against a time scale of zero.
  for (int i = 0; i < 1000000 && Time::timeAsDouble() < until - 1e-9; ++i) RunFrame();
}

int FrameLoop::Run() {
  while (!Application::QuitRequested()) RunFrame();
  Application::onQuit().Raise();
  return 0;
}

}  // namespace engine
