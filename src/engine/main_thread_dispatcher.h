#pragma once
// Work handed to the main thread from any other thread (network replies, a
// finished fetch). The frame loop runs what was posted at the start of each
// frame, before input, so game code only ever sees these results on the main
// thread. A job that touches a component must hold a Ref to it: the component
// may be gone by the time the job runs.
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadDispatcher {
 public:
  // Any thread. Wakes a loop asleep for want of anything to do.
  static void Post(std::function<void()> job);
  // What Post calls after queueing (the frame loop's wake); none by default.
  static void SetWaker(void (*wake)());
  // Main thread: runs every job posted before the call, in order. Jobs posted
  // while these run wait for the next call, so a job that posts again cannot
  // keep a frame from ending.
  static void RunPending();
  static std::size_t PendingCount();
  // Drops what is waiting (a test starting afresh).
  static void Clear();
};

}  // namespace engine
