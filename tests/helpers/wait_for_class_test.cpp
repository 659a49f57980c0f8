/*
 * Checks two waiting components driven by the frame loop: WaitForClass counts down a time, and
 * WaitWhileClass polls a condition. A timer added with AddWaitClass stands still until Begin,
 * while WaitFor creates and starts one under a code, or restarts the one that already has it. A
 * condition wait runs as soon as it is added. The tests step frames by hand and compare when the
 * callbacks fire, so most time checks allow for a few frames of 1/60 s.
 */
#include "helpers/wait_for_class.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "helpers/wait_for_class_extension.h"
#include "helpers/wait_for_class_extension_method.h"
#include "helpers/wait_while_class.h"

using engine::FrameLoop;
using engine::LogLevel;
using engine::Node;
using engine::Time;

namespace {

class WaitForClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    FrameLoop::RunFrame();  // past the zero-length first frame
    obj = Node::Create("Lamp");
  }
  Node* obj = nullptr;
};

}  // namespace

TEST_F(WaitForClassTest, ACountdownFiresOnceTheEarlierFramesAddUp) {
  struct Case {
    float finishTime;
    int firesOnStep;
  };
  // Steps of 1/60 s: the step fires when the frames before it reach the time.
  for (Case c : {Case{0, 1}, Case{-1, 1}, Case{1 / 60.f, 2}, Case{0.05f, 4}}) {
    int fired = 0, step = 0, firedOn = -1;
    auto* timer = WaitForClassExtension::AddWaitClass(
        obj, std::make_shared<WaitForClass::TimedWait>(c.finishTime, [&] { ++fired, firedOn = step; }));
    timer->Begin();
    for (step = 1; step <= 10; ++step) FrameLoop::RunFrame();
    // Ten steps go well past each finish time, so a timer that fired again would be counted.
    EXPECT_EQ(fired, 1) << c.finishTime;
    EXPECT_EQ(firedOn, c.firesOnStep) << c.finishTime;
    EXPECT_TRUE(timer->Done());
    // Clears the timer off the shared node before the next case adds its own.
    engine::Component::Destroy(timer);
  }
}

TEST_F(WaitForClassTest, AddedTimerWaitsForBegin) {
  bool fired = false;
  // With a finish time of 0 it would fire in the first frame, so three quiet frames prove it has
  // not started.
  auto* timer = WaitForClassExtension::AddWaitClass(obj, std::make_shared<WaitForClass::TimedWait>(0, [&] { fired = true; }));
  EXPECT_EQ(timer->Code(), -1);
  EXPECT_FALSE(timer->started);
  FrameLoop::RunFrames(3);
  EXPECT_FALSE(fired);
  timer->Begin();
  FrameLoop::RunFrame();
  EXPECT_TRUE(fired);
}

TEST_F(WaitForClassTest, RestartingFromOnFinishKeepsOneFramesWorth) {
  auto wait = std::make_shared<WaitForClass::TimedWait>(0.f);
  // Captures the raw pointer because a shared_ptr stored inside its own callback would keep the
  // wait alive forever.
  wait->onFinish = [w = wait.get()] { w->Reset(); };
  auto* timer = WaitForClassExtension::AddWaitClass(obj, wait);
  timer->Begin();
  FrameLoop::RunFrame();
  // The Reset made inside the callback has to survive the rest of the step: done stays false, and
  // the frame's time is added to the zeroed clock afterwards.
  EXPECT_FALSE(wait->done);
  EXPECT_FLOAT_EQ(wait->time, Time::deltaTime());
}

TEST_F(WaitForClassTest, ANamedTimerIsRestartedNotDuplicated) {
  int a = 0;
  float bAt = -1;
  WaitForClassExtension::WaitFor(obj, "blink", 1, [&] { ++a; });
  FrameLoop::RunSeconds(0.5f);
  float second = Time::time();
  // Same code, so this replaces the callback and starts the clock again after half a second. The
  // first callback would have been due at 1 s, inside the time run below, but a stays 0.
  WaitForClassExtension::WaitFor(obj, "blink", 1, [&] { bAt = Time::time(); });
  FrameLoop::RunSeconds(2);
  EXPECT_EQ(a, 0);
  EXPECT_NEAR(bAt - second, 1.f, 2.5f / 60);
  // Firing late by a frame or two is allowed, firing early is not; 1e-4 only absorbs float
  // rounding.
  EXPECT_GE(bAt - second, 1.f - 1e-4f);
  EXPECT_EQ(obj->GetComponents<WaitForClass>().size(), 1u);

  // Fired, it stays on the object until the next WaitFor with its code.
  IWait* blink = WaitForClassExtension::GetWaitForClass(obj, "blink");
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(static_cast<WaitForClass*>(blink)->Done());
  EXPECT_EQ(WaitForClassExtension::GetWaitForClass(obj, "other"), nullptr);
}

TEST_F(WaitForClassTest, CodesByTextAndByObject) {
  EXPECT_EQ(WaitForClassExtensionMethod::GenerateCode("blink"), WaitForClassExtensionMethod::GenerateCode("blink"));
  EXPECT_NE(WaitForClassExtensionMethod::GenerateCode("blink"), WaitForClassExtensionMethod::GenerateCode("blank"));
  Node* other = Node::Create("Other");
  EXPECT_NE(WaitForClassExtensionMethod::GenerateCode(obj), WaitForClassExtensionMethod::GenerateCode(other));

  // Without a code the timer gets the one generated from its node. The next call passes 7 as its
  // code, so the node ends up with two separate timers.
  WaitForClassExtension::WaitFor(obj, 1, [] {});
  WaitForClassExtensionMethod::WaitFor(obj, 7, 1, [] {});
  EXPECT_EQ(obj->GetComponents<WaitForClass>().size(), 2u);
  ASSERT_NE(WaitForClassExtension::GetWaitForClass(obj), nullptr);
  EXPECT_EQ(WaitForClassExtension::GetWaitForClass(obj)->Code(), WaitForClassExtensionMethod::GenerateCode(obj));
  EXPECT_EQ(WaitForClassExtensionMethod::GetWaitClassWithCode(obj, 7)->Code(), 7);
  EXPECT_EQ(WaitForClassExtension::GetWaitForClass(other), nullptr);
}

TEST_F(WaitForClassTest, DeactivatingHalfwayResetsOrPausesTheTimer) {
  for (bool resetOnDisable : {true, false}) {
    Node* node = Node::Create("Blinker");
    float firedAt = -1;
    // Half of the 1 s countdown has run when the node is switched off, and the 3 s spent inactive
    // must not count in either mode.
    auto* timer = WaitForClassExtension::WaitFor(node, "t", 1, [&] { firedAt = Time::time(); });
    timer->SetResetOnDisable(resetOnDisable);
    FrameLoop::RunSeconds(0.5f);
    node->SetActive(false);
    FrameLoop::RunSeconds(3);
    EXPECT_EQ(firedAt, -1) << resetOnDisable;
    node->SetActive(true);
    float back = Time::time();
    FrameLoop::RunSeconds(2);
    if (resetOnDisable) {
      EXPECT_EQ(firedAt, -1);  // stopped at zero until Begin
      EXPECT_FLOAT_EQ(timer->wait->time, 0);
      timer->Begin();
      back = Time::time();
      FrameLoop::RunSeconds(2);
      EXPECT_NEAR(firedAt - back, 1.f, 2.5f / 60);
    } else {
      // 0.5 s had passed before the pause, so 0.5 s remain once the node is active again.
      EXPECT_NEAR(firedAt - back, 0.5f, 2.5f / 60);  // picks up where it stopped
    }
  }
}

TEST_F(WaitForClassTest, ATimerWithoutCountdownLogsAndDoesNothing) {
  engine::Log::Capture log;
  // Added directly, the component has no countdown. Restart and Done log an error and carry on,
  // and Begin followed by a frame must not crash.
  auto* timer = obj->AddComponent<WaitForClass>();
  timer->Restart();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Wait Is Null. Can Not Reset"));
  EXPECT_FALSE(timer->Done());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Wait Is Null. Returning false"));
  timer->Begin();
  FrameLoop::RunFrame();
}

TEST_F(WaitForClassTest, ConditionWaitEndsInTheFirstFrameItsTestHolds) {
  bool open = false;
  int finished = 0;
  auto* waiter = WaitForClassExtension::AddWaitWhileClass(
      obj, std::make_shared<WaitWhileClass::While>([&] { return open; }, [&] { ++finished; }));
  EXPECT_TRUE(waiter->waitWhile->running);
  FrameLoop::RunFrames(3);
  EXPECT_FALSE(waiter->Done());
  open = true;
  FrameLoop::RunFrames(3);
  // The test holds in all three frames, but finishing stops the polling, so the callback runs
  // once.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(waiter->Done());
  EXPECT_FALSE(waiter->waitWhile->running);

  waiter->ResetTime();  // runs again, the test still holds
  FrameLoop::RunFrame();
  EXPECT_EQ(finished, 2);

  waiter->ResetTime();
  // Stopping right after the restart keeps the callback from running although the test still
  // holds.
  waiter->Stop();
  FrameLoop::RunFrames(2);
  EXPECT_EQ(finished, 2);
}

TEST_F(WaitForClassTest, AnInactiveConditionWaitNeverFinishes) {
  auto wait = std::make_shared<WaitWhileClass::While>([] { return true; });
  // An inactive wait does not finish even though its test is true from the start.
  wait->active = false;
  auto* waiter = WaitForClassExtension::AddWaitWhileClass(obj, wait);
  FrameLoop::RunFrames(5);
  EXPECT_FALSE(waiter->Done());

  auto noTest = std::make_shared<WaitWhileClass::While>(nullptr);
  // With no test to call, the wait does not count as running even before it is added to a node.
  EXPECT_FALSE(noTest->running);

  engine::Log::Capture log;
  // Without a wait, this component logs warnings where WaitForClass logs errors, and Done answers
  // false.
  auto* empty = obj->AddComponent<WaitWhileClass>();
  empty->Stop();
  empty->ResetTime();
  EXPECT_FALSE(empty->Done());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Wait Is Null. Can Not Reset"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Wait Is Null. Returning false"));
}
