/*
 * Asks a condition once per frame and runs a task when it first holds. Update steps the current
 * While until it is finished; ResetTime arms a stopped or finished one again.
 */
#include "helpers/wait_while_class.h"

#include "engine/frame_loop.h"
#include "engine/log.h"

// Both flags are set before onFinish runs, so a Reset made inside it arms the wait again and is
// not overwritten.
void WaitWhileClass::While::Step() {
  if (active && running && finishTest && finishTest()) {
    running = false;
    finished = true;
    if (onFinish) onFinish();
  }
}

void WaitWhileClass::Stop() {
  if (waitWhile) waitWhile->Stop();
}

void WaitWhileClass::ResetTime() {
  if (!waitWhile) {
    engine::Log::Warning("Wait Is Null. Can Not Reset", this);
    return;
  }
  waitWhile->Reset();
}

bool WaitWhileClass::Done() const {
  if (!waitWhile) {
    engine::Log::Warning("Wait Is Null. Returning false", this);
    return false;
  }
  return waitWhile->finished;
}

void WaitWhileClass::Update() {
  if (waitWhile && !waitWhile->finished) {
    // Keeps the While alive through its step, as onFinish may put another in its place.
    std::shared_ptr<While> current = waitWhile;
    current->Step();
    // A test of anything at all: it is asked again on the next frame.
    if (current->active && current->running && !current->finished) engine::FrameLoop::WakeIn(0);
  }
}
