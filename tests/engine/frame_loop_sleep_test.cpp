// How the windowed loop sleeps: a routine that only waits for a time lets it
// sleep instead of running every frame, without its wait ending any later.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/main_thread_dispatcher.h"
#include "engine/node.h"
#include "engine/null_renderer.h"
#include "engine/platform.h"
#include "engine/routine.h"
#include "engine/text/font_library.h"
#include "engine/text/text_renderer.h"
#include "engine/time.h"

using namespace engine;

namespace {

// A window's loop on a clock that only moves when the loop paces or sleeps.
class SleepyPlatform final : public Platform {
 public:
  double now = 0;
  std::vector<double> waits;  // timeouts asked of WaitForEvent
  int paces = 0;              // frame-rate sleeps

  void PollEvents(std::vector<InputEvent>&) override {}
  Renderer& GetRenderer() override { return renderer_; }
  Vector2Int ScreenSize() const override { return {1080, 1920}; }
  double Now() const override { return now; }
  void WaitForEvent(double timeout) override {
    waits.push_back(timeout);
    // An endless wait ends with the next event; here one comes a minute on.
    now += std::isinf(timeout) ? 60 : timeout;
  }
  Waker GetWaker() const override { return &CountWake; }
  static void CountWake() { ++wakes; }
  static inline std::atomic<int> wakes{0};
  void Sleep(double seconds) override {
    ++paces;
    now += seconds;
  }
  bool IsHeadless() const override { return false; }
  RuntimePlatform Kind() const override { return RuntimePlatform::Desktop; }
  std::string Locale() const override { return "en-US"; }
  bool OpenURL(const std::string&) override { return false; }

 private:
  NullRenderer renderer_;
};

struct Host : Component {};

class FrameLoopSleepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    platform.waits.clear();
    platform.paces = 0;
    FrameLoop::Init(&platform);
    host = Node::Create("host")->AddComponent<Host>();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    FrameLoop::InitForTests();
  }
  // Runs frames until `done` or the clock passes `limit`; the frames run.
  int RunUntil(const std::function<bool()>& done, double limit) {
    int frames = 0;
    while (!done() && platform.now < limit) {
      FrameLoop::RunFrame();
      ++frames;
    }
    return frames;
  }
  SleepyPlatform platform;
  Host* host = nullptr;
};

Routine WaitScaled(float seconds, double& endedAt, const SleepyPlatform& p) {
  co_await Seconds{seconds};
  endedAt = p.now;
}
Routine WaitReal(float seconds, double& endedAt, const SleepyPlatform& p) {
  co_await RealSeconds{seconds};
  endedAt = p.now;
}

TEST_F(FrameLoopSleepTest, TimedWaitsSleepAndEndOnTime) {
  struct Case {
    const char* name;
    float timeScale;
    bool real;
  };
  for (const Case& c : {Case{"game time", 1.f, false}, Case{"game time, half speed", 0.5f, false},
                        Case{"real time", 1.f, true}, Case{"real time, paused game", 0.f, true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Time::SetTimeScale(c.timeScale);
    double endedAt = -1;
    const double start = platform.now;
    host->StartRoutine(c.real ? WaitReal(2.f, endedAt, platform) : WaitScaled(2.f, endedAt, platform));
    const double expected = start + (c.real ? 2.0 : 2.0 / c.timeScale);
    const int frames = RunUntil([&] { return endedAt >= 0; }, start + 30);
    // Ends within a frame or two of its time, as when every frame ran...
    EXPECT_GE(endedAt, expected - 1e-6);
    EXPECT_LE(endedAt, expected + 0.05);
    // ...but the loop slept for most of it: about one frame per 0.09 s, not 60 a second.
    EXPECT_LT(frames, static_cast<int>((expected - start) / 0.09) + 8);
    // (The frame it ended in goes to sleep for long: nothing waits any more.)
    ASSERT_GE(platform.waits.size(), 2u);
    for (size_t i = 0; i + 1 < platform.waits.size(); ++i) EXPECT_LE(platform.waits[i], 0.09 + 1e-9);
    TearDown();
  }
}

Routine EveryFrame(int& count) {
  for (;;) {
    ++count;
    co_await NextFrame{};
  }
}

TEST_F(FrameLoopSleepTest, ARoutineThatWaitsForFramesKeepsTheLoopAwake) {
  int count = 0;
  host->StartRoutine(EveryFrame(count));
  for (int i = 0; i < 30; ++i) FrameLoop::RunFrame();
  EXPECT_TRUE(platform.waits.empty());
  EXPECT_EQ(count, 31);  // once at the start, then every frame
}

TEST_F(FrameLoopSleepTest, WithNothingToDoTheLoopSleepsUntilAnEvent) {
  for (int i = 0; i < 10; ++i) FrameLoop::RunFrame();
  ASSERT_GE(platform.waits.size(), 2u);
  // Once to let go of the idle caches a second on, then for as long as nothing comes.
  EXPECT_LE(platform.waits[0], 1.0 + 1e-9);
  for (size_t i = 1; i < platform.waits.size(); ++i) EXPECT_TRUE(std::isinf(platform.waits[i])) << i;
  EXPECT_LE(platform.paces, 3);  // a few paced frames before it settles
}

TEST_F(FrameLoopSleepTest, AWaitInAPausedGameDoesNotWakeTheLoop) {
  Time::SetTimeScale(0);
  double endedAt = -1;
  host->StartRoutine(WaitScaled(1.f, endedAt, platform));
  for (int i = 0; i < 10; ++i) FrameLoop::RunFrame();
  EXPECT_LT(endedAt, 0);
  ASSERT_FALSE(platform.waits.empty());
  EXPECT_TRUE(std::isinf(platform.waits.back()));
}

// A timer looked at in Update, as game code keeps one outside a routine.
struct Timer : Component {
  double dueAt = 0;  // unscaled time
  double firedAt = -1;
  const SleepyPlatform* platform = nullptr;
  void Update() override {
    if (firedAt >= 0) return;
    if (Time::unscaledTimeAsDouble() >= dueAt) {
      firedAt = platform->now;
      return;
    }
    FrameLoop::WakeIn(dueAt - Time::unscaledTimeAsDouble());
  }
};

TEST_F(FrameLoopSleepTest, ATimerThatSaysWhenItIsDueIsWokenForThenAndNotBefore) {
  for (double due : {0.05, 2.0}) {
    SCOPED_TRACE(due);
    SetUp();
    auto* timer = host->node()->AddComponent<Timer>();
    timer->platform = &platform;
    timer->dueAt = Time::unscaledTimeAsDouble() + due;
    const double start = platform.now;
    const int frames = RunUntil([&] { return timer->firedAt >= 0; }, start + 30);
    EXPECT_GE(timer->firedAt, start + due - 1e-6);
    EXPECT_LE(timer->firedAt, start + due + 0.05);
    // In steps below a frame's longest time step (game time keeps pace), not 60 a second.
    EXPECT_LT(frames, static_cast<int>(due / 0.09) + 8);
    // Fired: nothing more to wake for.
    for (int i = 0; i < 5; ++i) FrameLoop::RunFrame();
    EXPECT_TRUE(std::isinf(platform.waits.back()));
    TearDown();
  }
}

TEST_F(FrameLoopSleepTest, WorkPostedFromAnotherThreadWakesTheLoop) {
  FrameLoop::RunFrame();
  const int before = SleepyPlatform::wakes.load();
  bool ran = false;
  std::thread worker([&] { MainThreadDispatcher::Post([&] { ran = true; }); });
  worker.join();
  EXPECT_EQ(SleepyPlatform::wakes.load(), before + 1);
  FrameLoop::RunFrame();  // the frame the wake brings runs the job
  EXPECT_TRUE(ran);
  // Without a platform that blocks, a wake is nothing.
  FrameLoop::InitForTests();
  FrameLoop::Wake();
  MainThreadDispatcher::Post([] {});
  EXPECT_EQ(SleepyPlatform::wakes.load(), before + 1);
}

}  // namespace

// A still screen draws its text from ready pictures: a second into the
// idle, the shared renderer's fonts close with the other idle memory.
TEST_F(FrameLoopSleepTest, ASecondIntoTheIdleTheOpenFontsClose) {
  FontLibrary& fonts = TextRenderer::Shared().Fonts();
  if (!fonts.Available()) GTEST_SKIP() << "no fonts";
  ASSERT_TRUE(fonts.Open(fonts.Fallback(), 12, false, false));
  const double start = platform.now;
  RunUntil([&] { return fonts.OpenCount() == 0; }, start + 3);
  EXPECT_EQ(fonts.OpenCount(), 0u);
  EXPECT_GE(platform.now - start, 1.0);
}
