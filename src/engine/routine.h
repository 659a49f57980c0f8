#pragma once
// Routines: C++20 coroutines that the frame loop resumes once per frame.
//
//   Routine Blink(Image* image) {
//     for (int i = 0; i < 3; ++i) {
//       image->SetAlpha(0); co_await Seconds{0.1f};
//       image->SetAlpha(1); co_await Seconds{0.1f};
//     }
//   }
//   component->StartRoutine(Blink(image));
//
// A routine runs at once up to its first wait. It belongs to a component:
// it stops when that component is destroyed or its node is deactivated.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

struct RoutineState {
  bool done = false;
  bool stopRequested = false;
};

// Watches a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  // True once it finished or was stopped (or for an empty handle).
  bool Done() const { return !state_ || state_->done; }
  bool Running() const { return !Done(); }
  void Stop() {
    if (state_ && !state_->done) state_->stopRequested = true;
  }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Until, While, Routine, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::NextFrame;
    double waitUntilTime = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    int64_t suspendFrame = -1;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Component* owner = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // co_await on a routine starts it as a child and waits for it.
    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine&& child);
    template <typename A>
    A&& await_transform(A&& a) { return std::forward<A>(a); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
int64_t CurrentFrame();
double ScaledNow();
double RealNow();
RoutineHandle StartChild(Component* owner, Routine&& routine);
}  // namespace detail

// Resume next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.suspendFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Resume once this much game (scaled) time has passed; never in the same frame.
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::ScaledSeconds;
    p.waitUntilTime = detail::ScaledNow() + seconds;
    p.suspendFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// The same in real (unscaled) time.
struct RealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::RealSeconds;
    p.waitUntilTime = detail::RealNow() + seconds;
    p.suspendFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

namespace detail {
// g++ 12 runs the destructor of a temporary awaiter twice when co_await does
// not suspend. Awaiters that carry anything (a predicate, a routine's state)
// therefore stay trivially destructible and park it here until it is used;
// a new awaiter must follow the same rule.
uint64_t StashPredicate(std::function<bool()> predicate);
std::function<bool()> TakePredicate(uint64_t id);
bool TestPredicate(uint64_t id);  // evaluates without taking it
}  // namespace detail

// Resume in the first frame in which the predicate holds (checked at once).
struct Until {
  uint64_t id;
  explicit Until(std::function<bool()> predicate) : id(detail::StashPredicate(std::move(predicate))) {}
  bool await_ready() const {
    if (!detail::TestPredicate(id)) return false;
    detail::TakePredicate(id);
    return true;
  }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.predicate = detail::TakePredicate(id);
    p.suspendFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Resume in the first frame in which the predicate no longer holds.
struct While {
  uint64_t id;
  explicit While(std::function<bool()> predicate) : id(detail::StashPredicate(std::move(predicate))) {}
  bool await_ready() const {
    if (detail::TestPredicate(id)) return false;
    detail::TakePredicate(id);
    return true;
  }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::While;
    p.predicate = detail::TakePredicate(id);
    p.suspendFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Resume at the end of this frame, after every LateUpdate.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    p.suspendFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

namespace detail {
// The same double destruction applies to awaiters holding a routine's state:
// they park it here and keep only an id.
uint64_t StashState(std::shared_ptr<RoutineState> state);
std::shared_ptr<RoutineState> TakeState(uint64_t id);
bool StashedStateDone(uint64_t id);
}  // namespace detail

// co_await handle: wait until another started routine is done.
struct WaitFor {
  uint64_t id;
  explicit WaitFor(const RoutineHandle& handle) : id(detail::StashState(handle.State())) {}
  bool await_ready() const {
    if (!detail::StashedStateDone(id)) return false;
    detail::TakeState(id);
    return true;
  }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Routine;
    p.child = detail::TakeState(id);
    p.suspendFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

struct Routine::promise_type::ChildAwaiter {
  WaitFor wait;
  bool await_ready() const { return wait.await_ready(); }
  void await_suspend(Routine::Handle h) const { wait.await_suspend(h); }
  void await_resume() const noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{WaitFor(detail::StartChild(owner, std::move(child)))};
}

inline auto operator co_await(const RoutineHandle& handle) { return WaitFor(handle); }

// Runs every routine; owned by the frame loop.
class RoutineScheduler {
 public:
  static RoutineHandle Start(Component* owner, Routine&& routine);
  // Resumes the routines whose wait is over. endOfFrame picks the
  // EndOfFrame waiters instead of the others.
  static void Step(bool endOfFrame);
  static void StopAll(Component* owner);
  static size_t ActiveCount();
  // Real seconds until some routine may go on: 0 when one waits for a frame
  // or a condition (checked every frame), infinity when none is waiting.
  static double SecondsUntilNextResume();
  static void Clear();
};

}  // namespace engine
