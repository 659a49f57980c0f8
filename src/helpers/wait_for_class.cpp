#include "helpers/wait_for_class.h"

#include <algorithm>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/time.h"

void WaitForClass::TimedWait::Step() {
  if (time >= finishTime) {
    done = true;
    if (onFinish) onFinish();
  }
  time += engine::Time::deltaTime();
}

void WaitForClass::Restart() {
  if (!wait) {
    engine::Log::Error("Wait Is Null. Can Not Reset", this);
    return;
  }
  wait->Reset();
}

void WaitForClass::Reset() {
  Restart();
  started = false;
}

bool WaitForClass::Done() const {
  if (!wait) {
    engine::Log::Error("Wait Is Null. Returning false", this);
    return false;
  }
  return wait->done;
}

void WaitForClass::Update() {
  if (started && wait && !wait->done) {
    // Hold the countdown: its onFinish may replace ours.
    std::shared_ptr<TimedWait> current = wait;
    current->Step();
    // The loop need not look in on every idle frame, only when the time is up.
    if (!current->done && engine::Time::timeScale() > 0)
      engine::FrameLoop::WakeIn(std::max(0.f, current->finishTime - current->time) / engine::Time::timeScale());
  }
}

void WaitForClass::OnDisable() {
  if (resetOnDisable_) Reset();
}
