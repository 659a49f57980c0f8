/*
 * Checks when delayed and repeated calls run, counted in frames. Callbacks note Time::frameCount()
 * or bump a counter, and each test steps FrameLoop by hand and compares the result with the frame
 * in which it made the call. The clock is shared by the tests, so the fixture starts the loop
 * afresh and puts the time scale back afterwards.
 */
#include "helpers/coroutined_functions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "helpers/helper_object.h"

using engine::FrameLoop;
using engine::Time;

namespace {

class CoroutinedFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    FrameLoop::RunFrame();  // past the zero-length first frame
  }
  // One test stops the clock with a scale of 0, which would otherwise carry over into later tests.
  void TearDown() override { Time::SetTimeScale(1); }

  // Frame number in which the action ran, or -1.
  int64_t ranIn = -1;
  // A second run would overwrite ranIn with a later frame, so comparing it with an exact frame
  // also catches a callback that fires twice.
  std::function<void()> Mark() {
    return [this] { ranIn = Time::frameCount(); };
  }
};

}  // namespace

TEST_F(CoroutinedFunctionsTest, WaitForZeroRunsInTheNextFrame) {
  int64_t now = Time::frameCount();
  CoroutinedFunctions::WaitFor(0, Mark());
  EXPECT_EQ(ranIn, -1);
  FrameLoop::RunFrame();
  EXPECT_EQ(ranIn, now + 1);
}

TEST_F(CoroutinedFunctionsTest, WaitForRunsOnceTheGameTimeHasPassed) {
  int64_t now = Time::frameCount();
  CoroutinedFunctions::WaitFor(0.25f, Mark());  // 15 frames of 1/60 s
  // 0.25 s * 60 = 15, so 14 frames stop one short. The five after that go past the due frame and
  // would show a repeat.
  FrameLoop::RunFrames(14);
  EXPECT_EQ(ranIn, -1);
  FrameLoop::RunFrames(5);
  EXPECT_EQ(ranIn, now + 15);
}

TEST_F(CoroutinedFunctionsTest, RealtimeWaitIgnoresAStoppedClock) {
  int64_t real = -1;
  Time::SetTimeScale(0);
  CoroutinedFunctions::WaitFor(0.1f, Mark());
  CoroutinedFunctions::WaitForRealtime(0.1f, [&] { real = Time::frameCount(); });
  // At 1/60 s a frame, 0.1 s is about 6 frames; 30 leave a wide margin, so the scaled wait is held
  // back by the stopped clock alone.
  FrameLoop::RunFrames(30);
  EXPECT_EQ(ranIn, -1);
  EXPECT_NE(real, -1);
}

TEST_F(CoroutinedFunctionsTest, ConditionWaitsTestInTheFrameOfTheCall) {
  int64_t now = Time::frameCount();
  CoroutinedFunctions::WaitUntil([] { return true; }, Mark());
  // No frame has run yet: a condition that already holds fires the action inside the call itself.
  EXPECT_EQ(ranIn, now);

  bool open = false;
  int64_t until = -1, whileRan = -1;
  CoroutinedFunctions::WaitUntil([&] { return open; }, [&] { until = Time::frameCount(); });
  CoroutinedFunctions::WaitWhile([&] { return !open; }, [&] { whileRan = Time::frameCount(); });
  FrameLoop::RunFrames(3);
  EXPECT_EQ(until, -1);
  EXPECT_EQ(whileRan, -1);
  open = true;
  FrameLoop::RunFrame();
  // Three frames with the condition closed, then one with it open: now + 4 for both forms.
  EXPECT_EQ(until, now + 4);
  EXPECT_EQ(whileRan, now + 4);
}

TEST_F(CoroutinedFunctionsTest, WaitWhileUpdateRepeatsAtEachFrameEnd) {
  int actions = 0;
  CoroutinedFunctions::WaitWhileUpdate([] { return false; }, [&] { ++actions; });
  FrameLoop::RunFrames(3);
  EXPECT_EQ(actions, 0);

  int checks = 0;
  // The check comes before each action: checks 1 to 3 pass and give three actions, the 4th fails
  // and ends the loop. The first pair happens in the call, so five frames are more than enough,
  // and checks staying at 4 shows that polling stopped.
  CoroutinedFunctions::WaitWhileUpdate([&] { return ++checks <= 3; }, [&] { ++actions; });
  EXPECT_EQ(actions, 1);  // at once
  FrameLoop::RunFrames(5);
  EXPECT_EQ(actions, 3);
  EXPECT_EQ(checks, 4);
}

TEST_F(CoroutinedFunctionsTest, DoWhileCallsOncePerFrameUntilFalse) {
  std::vector<int64_t> frames;
  CoroutinedFunctions::DoWhile([&] {
    frames.push_back(Time::frameCount());
    // Tested after the push: sizes 1 and 2 go on, size 3 stops, which leaves three entries.
    return frames.size() < 3;
  });
  FrameLoop::RunFrames(5);
  int64_t first = frames.front();
  EXPECT_EQ(frames, (std::vector<int64_t>{first, first + 1, first + 2}));
}

TEST_F(CoroutinedFunctionsTest, OutlivesTheCallersSceneAndRunsOnTheHelperObject) {
  engine::SceneManager::Register("CoroutinedFunctionsScene", [] { engine::Node::Create("Screen"); });
  ASSERT_TRUE(engine::SceneManager::LoadImmediate("CoroutinedFunctionsScene"));
  CoroutinedFunctions::WaitFor(0.1f, Mark());
  EXPECT_EQ(CoroutinedFunctions::Instance()->node(), HelperObject::MainObject());
  // Loads the scene again while the wait is pending, so the callback can only run if its owner
  // survives the change.
  ASSERT_TRUE(engine::SceneManager::LoadImmediate("CoroutinedFunctionsScene"));
  FrameLoop::RunSeconds(0.2f);
  EXPECT_NE(ranIn, -1);
}

TEST_F(CoroutinedFunctionsTest, AFailingCallEndsOnlyItsOwnWait) {
  engine::Log::Capture log;
  int later = 0;
  CoroutinedFunctions::WaitFor(0, [] { throw std::runtime_error("boom"); });
  // The return type is spelled out because a lambda that only throws would deduce void, not bool.
  CoroutinedFunctions::WaitUntil([]() -> bool { throw std::runtime_error("bad check"); }, [&] { later += 100; });
  CoroutinedFunctions::WaitFor(0, [&] { ++later; });
  FrameLoop::RunFrames(3);
  // The weights tell the outcomes apart: 1 means only the healthy wait ran, while 101 would mean
  // the action behind the failed check ran too.
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad check"));
}
