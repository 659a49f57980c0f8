#pragma once
// One-shot deferred calls. Every wait runs on one shared runner component on
// the persistent helper object, so a deferred call still happens after the
// object that asked for it is gone. Waits cannot be cancelled.
#include <functional>

#include "helpers/auto_instanstiate.h"

class CoroutinedFunctions : public AutoInstanstiate<CoroutinedFunctions> {
 public:
  using Action = std::function<void()>;
  using Check = std::function<bool()>;

  // After `time` seconds of game time; never in the frame of the call.
  static void WaitFor(float time, Action action);
  // The same in real (unscaled) time.
  static void WaitForRealtime(float time, Action action);
  // In the first frame (the current one included) in which check is false.
  static void WaitWhile(Check check, Action action);
  // In the first frame (the current one included) in which check is true.
  static void WaitUntil(Check check, Action action);
  // While check holds: action now, then again at the end of each frame.
  static void WaitWhileUpdate(Check check, Action action);
  // Calls func once per frame until it returns false.
  static void DoWhile(Check func);
};
