#include "helpers/coroutined_functions.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/routine.h"

namespace {

// The engine tests a wait's condition outside the routine, where a throw
// would reach the frame loop. A failing check is logged and ends its wait
// (without the action) instead.
struct GuardedCheck {
  CoroutinedFunctions::Check check;
  std::shared_ptr<bool> failed = std::make_shared<bool>(false);

  // Returns `onFailure` once the check has thrown.
  std::function<bool()> Wrap(bool onFailure) const {
    return [check = check, failed = failed, onFailure]() {
      if (*failed) return onFailure;
      try {
        return check();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Deferred call check failed: ") + e.what());
      } catch (...) {
        engine::Log::Error("Deferred call check failed");
      }
      *failed = true;
      return onFailure;
    };
  }
};

// An action that throws ends only its own routine; the scheduler logs it.
engine::Routine AfterSeconds(float time, CoroutinedFunctions::Action action) {
  co_await engine::Seconds{time};
  if (action) action();
}

engine::Routine AfterRealSeconds(float time, CoroutinedFunctions::Action action) {
  co_await engine::RealSeconds{time};
  if (action) action();
}

engine::Routine WhileThen(CoroutinedFunctions::Check check, CoroutinedFunctions::Action action) {
  GuardedCheck guarded{std::move(check)};
  // A named awaiter: g++ 12 destroys a temporary one twice when it does not suspend.
  engine::While wait{guarded.Wrap(false)};
  co_await wait;
  if (!*guarded.failed && action) action();
}

engine::Routine UntilThen(CoroutinedFunctions::Check check, CoroutinedFunctions::Action action) {
  GuardedCheck guarded{std::move(check)};
  engine::Until wait{guarded.Wrap(true)};  // named, as above
  co_await wait;
  if (!*guarded.failed && action) action();
}

engine::Routine RepeatWhile(CoroutinedFunctions::Check check, CoroutinedFunctions::Action action) {
  while (check()) {
    if (action) action();
    co_await engine::EndOfFrame{};
  }
}

}  // namespace

void CoroutinedFunctions::WaitFor(float time, Action action) {
  Instance()->StartRoutine(AfterSeconds(time, std::move(action)));
}

void CoroutinedFunctions::WaitForRealtime(float time, Action action) {
  Instance()->StartRoutine(AfterRealSeconds(time, std::move(action)));
}

void CoroutinedFunctions::WaitWhile(Check check, Action action) {
  if (!check) return;
  Instance()->StartRoutine(WhileThen(std::move(check), std::move(action)));
}

void CoroutinedFunctions::WaitUntil(Check check, Action action) {
  if (!check) return;
  Instance()->StartRoutine(UntilThen(std::move(check), std::move(action)));
}

void CoroutinedFunctions::WaitWhileUpdate(Check check, Action action) {
  if (!check) return;
  Instance()->StartRoutine(RepeatWhile(std::move(check), std::move(action)));
}

void CoroutinedFunctions::DoWhile(Check func) { WaitWhile(std::move(func), nullptr); }
