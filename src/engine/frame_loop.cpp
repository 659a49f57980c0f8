#include "engine/frame_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/heap.h"
#include "engine/internal/registry.h"
#include "engine/log.h"
#include "engine/main_thread_dispatcher.h"
#include "engine/node.h"
#include "engine/null_renderer.h"
#include "engine/reference_screen.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/text/text_renderer.h"
#include "engine/time.h"

namespace engine {

namespace {

constexpr double IDLE_RELEASE_SECONDS = 1.0;
// A sound not played for this long gives its device buffer back, as an
// unused font closes (its file is read again at the next play).
constexpr double SOUND_IDLE_SECONDS = 10.0;
// The longest time step of a frame: after a stall, animations go on from
// where they were instead of jumping.
constexpr double MAX_STEP = 0.1;
// Below MAX_STEP, with room for the frame's own work.
constexpr double ROUTINE_WAKE = 0.09;

// The platform's wake, for other threads; none while no platform can block.
std::atomic<Platform::Waker> loopWaker{nullptr};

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
  // Unscaled time of the earliest WakeIn; infinity when none.
  double wakeAt = std::numeric_limits<double>::infinity();
  int64_t framesRun = 0;
  int64_t framesDrawn = 0;
  bool lastDrew = false;
  int idleFrames = 0;
  double idleSince = 0;
  bool idleMemoryReleased = false;
  double nextSoundCheck = 0;
  bool reportSleep = false;
  double lastInput = -1, lastDraw = -1;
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
  s.wakeAt = std::numeric_limits<double>::infinity();
  // Idle counts are in the old platform's clock: a new one starts afresh.
  s.awakeUntil = 0;
  s.idleFrames = 0;
  s.idleSince = 0;
  s.idleMemoryReleased = false;
  s.nextSoundCheck = 0;
  loopWaker.store(platform ? platform->GetWaker() : nullptr);
  MainThreadDispatcher::SetWaker(&FrameLoop::Wake);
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
  s.framesRun = 0;
  Init(s.nullPlatform.get());
}

void FrameLoop::Shutdown() {
  SceneManager::Reset();
  RoutineScheduler::Clear();
  auto& s = L();
  s.drawPass = nullptr;
  s.inputHandler = nullptr;
  loopWaker.store(nullptr);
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
void FrameLoop::WakeIn(double seconds) {
  auto& s = L();
  s.wakeAt = std::min(s.wakeAt, Time::unscaledTimeAsDouble() + std::max(0.0, seconds));
}
void FrameLoop::Wake() {
  if (auto wake = loopWaker.load()) wake();
}
int64_t FrameLoop::FramesRun() { return L().framesRun; }
int64_t FrameLoop::FramesDrawn() { return L().framesDrawn; }
void FrameLoop::SetReportSleep(bool on) { L().reportSleep = on; }

namespace {
void ReportFrames(const char* what, double now) {
  auto& s = L();
  char text[200];
  std::snprintf(text, sizeof text, "Frames: %s at %.3f s; %lld run, %lld drawn; last input %.3f s, last drawn %.3f s",
                what, now, static_cast<long long>(s.framesRun), static_cast<long long>(s.framesDrawn), s.lastInput,
                s.lastDraw);
  Log::Info(text);
}
}  // namespace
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
    delta = s.started ? std::clamp(now - s.lastNow, 0.0, MAX_STEP) : 0;
    s.lastNow = now;
  }
  s.started = true;
  Time::BeginFrame(delta);
  // A time asked for is reached: this frame is the one it wanted.
  if (Time::unscaledTimeAsDouble() >= s.wakeAt - 1e-9) s.wakeAt = std::numeric_limits<double>::infinity();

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
  ++s.framesRun;
  if (!s.events.empty()) s.lastInput = platform.Now();
  if (s.lastDrew) s.lastDraw = platform.Now();
  s.frameEnd.Raise();
  // On the platform's clock, not game time: the loop's sleep does not move
  // game time, and a font unused for ten seconds of a sleeping game should
  // still close.
  TextRenderer::EndFrame(platform.Now());
  if (platform.Now() >= s.nextSoundCheck || platform.Now() + 1 < s.nextSoundCheck) {
    s.nextSoundCheck = platform.Now() + 1;
    Resources::ReleaseIdleSounds(platform.Now(), SOUND_IDLE_SECONDS);
  }

  // Pace, or sleep while idle. Routines that only wait for a time let the
  // loop sleep until then instead of running every frame.
  const double nextResume = RoutineScheduler::SecondsUntilNextResume();
  const double untilWake = s.wakeAt - Time::unscaledTimeAsDouble();
  bool busy = !s.events.empty() || s.lastDrew || nextResume <= 0 || untilWake <= 0 ||
              Time::unscaledTimeAsDouble() < s.awakeUntil;
  s.idleFrames = busy ? 0 : s.idleFrames + 1;
  if (s.idleFrames == 1) s.idleSince = platform.Now();
  if (busy) s.idleMemoryReleased = false;
  double frameTime = 1.0 / Application::EffectiveFrameRate();
  if (platform.IsHeadless()) {
    platform.Sleep(s.fixedStep);
  } else if (s.idleFrames > 2) {
    if (s.idleFrames == 3 && s.reportSleep) ReportFrames("asleep", platform.Now());
    // A second without a change and nothing due: give back the drawing caches,
    // the clock nobody hears (else the sounds' buffers), the open fonts and the
    // heap's free pages, so a game left open holds little more than its pictures.
    if (!s.idleMemoryReleased && std::isinf(nextResume) && platform.Now() - s.idleSince >= IDLE_RELEASE_SECONDS) {
      s.idleMemoryReleased = true;
      platform.GetRenderer().ReleaseIdleMemory();
      if (!Audio::CloseIfUnheard()) Resources::ReleaseIdleSounds(platform.Now(), 0);
      TextRenderer::CloseFontsWhileIdle();
      ReturnFreeHeap();
    }
    // Sleep until the next thing due, or until an event (input, the window,
    // another thread's Wake) when nothing is. A frame's time step is capped
    // (MAX_STEP), so a sleep that a routine's wait or a WakeIn ends must stay
    // below it, or game time would fall behind; the platform-clock deadlines
    // (the idle release, idle fonts) need no such steps.
    double sleep = std::numeric_limits<double>::infinity();
    const double gameDue = std::min(nextResume, untilWake);
    if (!std::isinf(gameDue)) sleep = std::min(gameDue, ROUTINE_WAKE);
    const double now = platform.Now();
    if (!s.idleMemoryReleased && std::isinf(nextResume))
      sleep = std::min(sleep, std::max(0.0, s.idleSince + IDLE_RELEASE_SECONDS - now));
    const double fontClose = TextRenderer::NextIdleClose();
    if (!std::isinf(fontClose)) sleep = std::min(sleep, std::max(0.0, fontClose - now));
    platform.WaitForEvent(sleep);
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
  if (L().reportSleep && L().platform) ReportFrames("ended", L().platform->Now());
  Application::onQuit().Raise();
  return 0;
}

}  // namespace engine
