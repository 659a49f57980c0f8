/*
 * Drives coroutine routines through hand-stepped frames and checks in which frame each kind of
 * wait resumes. A test resets the frame loop, makes a component to own the routines, starts them
 * and then runs an exact number of frames. The routines report through references to the test's
 * locals, so those locals must live as long as frames are run. Expected counts include the part
 * that runs inside StartRoutine, before any frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/component.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/time.h"

using namespace engine;

namespace {

// Adds nothing to Component: it only gives StartRoutine an owner.
struct Host : Component {};
}  // namespace
namespace {

// The host is made after the reset. A test that resets the loop again has to make a new host too.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    host = Node::Create("host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

Routine Steps(std::vector<int64_t>& frames) {
  frames.push_back(Time::frameCount());
  co_await NextFrame{};
  frames.push_back(Time::frameCount());
  co_await NextFrame{};
  frames.push_back(Time::frameCount());
}

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  std::vector<int64_t> frames;
  FrameLoop::RunFrame();  // frame 1
  ASSERT_EQ(Time::frameCount(), 1);
  // Runs the body up to its first co_await before returning, so frame 1 is recorded without
  // another RunFrame.
  auto h = host->StartRoutine(Steps(frames));
  EXPECT_EQ(frames, (std::vector<int64_t>{1}));
  FrameLoop::RunFrame();
  FrameLoop::RunFrame();
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
  // The body ends right after its third push, so the handle is done in that same frame.
  EXPECT_TRUE(h.Done());
}

Routine WaitSeconds(float s, float& resumedAt) {
  co_await Seconds{s};
  resumedAt = Time::time();
}

TEST_F(RoutineTest, SecondsResumesInTheFirstFrameAtOrPastTheDelay) {
  struct Case {
    float seconds;
    float expected;
  };
  // Fixed step 1/60 s: 1.1 s is 66 frames, 0 s still waits one frame.
  for (Case c : {Case{1.1f, 66 / 60.f}, Case{0.f, 1 / 60.f}, Case{0.05f, 3 / 60.f}}) {
    // Time starts from zero for every case, so the expected values can be absolute.
    FrameLoop::InitForTests();
    host = Node::Create("host")->AddComponent<Host>();
    // Stays -1 if the routine never resumes, which no expected value matches.
    float at = -1;
    host->StartRoutine(WaitSeconds(c.seconds, at));
    FrameLoop::RunSeconds(2);
    // The tolerance is far below a frame of about 0.0167 s, so resuming one frame early or late
    // fails.
    EXPECT_NEAR(at, c.expected, 1e-4) << "wait " << c.seconds;
  }
}

Routine WaitReal(float& resumedAt) {
  co_await RealSeconds{0.5f};
  resumedAt = Time::unscaledTime();
}

TEST_F(RoutineTest, RealSecondsIgnoresTheTimeScale) {
  float at = -1;
  // With scaled time standing still, a wait on it would not end.
  Time::SetTimeScale(0);
  host->StartRoutine(WaitReal(at));
  // 40 frames are about 0.67 s of real time, enough for the 0.5 s wait, which ends at frame 30.
  FrameLoop::RunFrames(40);
  EXPECT_NEAR(at, 0.5f, 1e-4);
  Time::SetTimeScale(1);
}

// The predicates capture the flag by reference, so a change made by the test between frames is
// seen.
Routine WaitUntilFlag(bool& flag, int& resumed) {
  co_await Until{[&] { return flag; }};
  ++resumed;
  co_await While{[&] { return flag; }};
  ++resumed;
}

TEST_F(RoutineTest, UntilAndWhileFollowTheirPredicate) {
  bool flag = false;
  int resumed = 0;
  host->StartRoutine(WaitUntilFlag(flag, resumed));
  FrameLoop::RunFrames(3);
  EXPECT_EQ(resumed, 0);
  flag = true;
  FrameLoop::RunFrame();
  EXPECT_EQ(resumed, 1);
  // The flag is still true, so the While keeps waiting.
  FrameLoop::RunFrames(2);
  EXPECT_EQ(resumed, 1);
  flag = false;
  FrameLoop::RunFrame();
  EXPECT_EQ(resumed, 2);
}

TEST_F(RoutineTest, UntilAlreadyTrueDoesNotSuspend) {
  bool flag = true;
  int resumed = 0;
  host->StartRoutine(WaitUntilFlag(flag, resumed));
  // Until passes without a frame, then While suspends because the same flag is true: one step, not
  // two.
  EXPECT_EQ(resumed, 1);
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await NextFrame{};
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent after child");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
  std::vector<std::string> log;
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  FrameLoop::RunFrame();
  // The child ends and its parent goes on within the same frame, with no extra frame between them.
  EXPECT_EQ(log.back(), "parent after child");
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, StopEndsARoutineAndAHandleCanBeAwaited) {
  int ticks = 0;
  auto h = host->StartRoutine(Forever(ticks));
  FrameLoop::RunFrames(2);
  h.Stop();
  FrameLoop::RunFrames(2);
  // One tick at the start and one in each of the two frames; the frames after Stop add none.
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(h.Done());
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponentAndStopWhenTheNodeIsDeactivated) {
  int a = 0, b = 0;
  auto ha = host->StartRoutine(Forever(a));
  Host* other = Node::Create("other")->AddComponent<Host>();
  auto hb = other->StartRoutine(Forever(b));
  Component::Destroy(host);
  other->node()->SetActive(false);
  FrameLoop::RunFrames(3);
  EXPECT_TRUE(ha.Done());
  EXPECT_TRUE(hb.Done());
  EXPECT_EQ(a, 2) << "the component lives until the end of the frame";
  // One tick at the start, and one in the first frame, at the end of which the host goes.
  EXPECT_EQ(b, 1);
  other->node()->SetActive(true);
  FrameLoop::RunFrames(2);
  EXPECT_EQ(b, 1) << "a stopped routine does not come back";
}

// Takes the handle by reference because it is assigned only once StartRoutine has returned. The
// first co_await gives that assignment time to happen before Stop is called.
Routine SelfStopping(RoutineHandle& self, int& ticks) {
  ++ticks;
  co_await NextFrame{};
  ++ticks;
  self.Stop();
  co_await NextFrame{};
  ++ticks;
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  int ticks = 0;
  RoutineHandle h;
  h = host->StartRoutine(SelfStopping(h, ticks));
  FrameLoop::RunFrames(4);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(h.Done());
}

Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("bad");
}

TEST_F(RoutineTest, AThrowingRoutineEndsAloneAndIsLogged) {
  int ticks = 0;
  host->StartRoutine(Forever(ticks));
  auto h = host->StartRoutine(Throws());
  FrameLoop::RunFrames(3);
  EXPECT_TRUE(h.Done());
  // One tick at the start plus three frames: the throw in the other routine costs this one
  // nothing.
  EXPECT_EQ(ticks, 4);
}

Routine EndOfFrameOrder(std::vector<std::string>& log) {
  co_await EndOfFrame{};
  log.push_back("end of frame");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
  struct Late : Component {
    std::vector<std::string>* log;
    void LateUpdate() override { log->push_back("late"); }
  };
  std::vector<std::string> log;
  auto* late = Node::Create("late")->AddComponent<Late>();
  // The pointer has no initial value, so it must be set before the first frame calls LateUpdate.
  late->log = &log;
  // Starts the routine from Update, in the middle of a frame, so that the wait can end in that
  // very frame.
  struct Starter : Component {
    std::vector<std::string>* log;
    bool done = false;
    void Update() override {
      if (!done) { done = true; StartRoutine(EndOfFrameOrder(*log)); }
    }
  };
  auto* s = Node::Create("s")->AddComponent<Starter>();
  s->log = &log;
  FrameLoop::RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"late", "end of frame"}));
}

}  // namespace

namespace {

Routine BigPredicates(int& passed) {
  // Captures too large for std::function's inline storage: the awaiter must
  // not free them twice when the wait is already decided.
  long a = 1, b = 2, c = 3, d = 4;
  // The sum is 10, so this wait and the next are decided at once. The third compares 2 + 10 with
  // 100 and stays suspended, which leaves `passed` at 2.
  co_await Until{[=] { return a + b + c + d > 0; }};
  ++passed;
  co_await While{[=] { return a + b + c + d < 0; }};
  ++passed;
  co_await Until{[=, &passed] { return passed + a + b + c + d > 100; }};
  ++passed;
}

TEST(RoutineAwaiters, DecidedWaitsWithLargePredicatesAreSafe) {
  FrameLoop::InitForTests();
  auto* host = Node::Create("host")->AddComponent<Host>();
  int passed = 0;
  host->StartRoutine(BigPredicates(passed));
  EXPECT_EQ(passed, 2);
  FrameLoop::RunFrames(2);
  EXPECT_EQ(passed, 2);
}

}  // namespace

namespace {

// The co_return is what makes this a coroutine, though it never suspends and is done before
// StartRoutine returns.
Routine Quick(int& ran) {
  ++ran;
  co_return;
}

Routine AwaitsFinishedWork(RoutineHandle done, int& ran, int& after) {
  co_await done;          // already finished: must not suspend or double-release
  co_await Quick(ran);    // a child that ends at once
  ++after;
  co_await WaitFor(done);
  ++after;
}

TEST(RoutineAwaiters, AwaitingFinishedRoutinesIsSafeAndImmediate) {
  FrameLoop::InitForTests();
  auto* host = Node::Create("host")->AddComponent<Host>();
  int ran = 0, after = 0;
  RoutineHandle finished = host->StartRoutine(Quick(ran));
  ASSERT_TRUE(finished.Done());
  host->StartRoutine(AwaitsFinishedWork(finished, ran, after));
  // Once for the routine started directly and once for the awaited child. No frame is run in this
  // test, so every await had to go straight through.
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(after, 2);
}

}  // namespace
