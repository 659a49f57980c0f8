/*
 * Runs coroutines for the frame loop: a started one gets an entry in one list, and a pass over
 * that list resumes those whose wait is over. Awaiters record in the promise what they wait for,
 * the pass tests that record, and the routine then runs until its next wait or its end. A finished
 * entry just loses its handle and is erased later, so indexes hold while routines start others.
 * Predicates and routine states travel from awaiter to promise through two maps, under ids.
 * Nothing here locks, so calls belong on one thread.
 */
#include "engine/routine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

namespace {

struct Entry {
  Routine::Handle handle;
  // Only compared, in StopAll; whether the owner still exists is asked of ownerAlive.
  Component* owner;
  std::weak_ptr<Object*> ownerAlive;
  bool running = false;
};

std::vector<Entry> g_entries;
bool g_dirty = false;

// An owner is gone when its token has expired or the pointer in it is null. An entry started
// without an owner has an empty token and so counts as gone.
bool OwnerAlive(const Entry& e) {
  auto alive = e.ownerAlive.lock();
  return alive && *alive;
}

// The routine must be suspended, as its frame is destroyed here. The entry stays in the list with
// an empty handle, which other loops skip.
void Finish(Entry& e) {
  if (e.handle) {
    e.handle.promise().state->done = true;
    e.handle.destroy();
    e.handle = {};
  }
  g_dirty = true;
}

// Runs the routine up to its next wait. Returns false when it has ended.
bool ResumeEntry(size_t index);
bool ResumeEntry(size_t index) {
  g_entries[index].running = true;
  Routine::Handle h = g_entries[index].handle;
  h.resume();
  // The vector may have grown while the routine ran.
  Entry& e = g_entries[index];
  e.running = false;
  // A stop requested while the routine ran takes effect here, at the wait it has just reached.
  if (h.done() || h.promise().state->stopRequested) {
    // Copied first: Finish destroys the promise, and the parents are found by this state.
    auto state = h.promise().state;
    Finish(e);
    // A parent waiting on this routine carries on in the same frame.
    for (size_t j = 0; j < g_entries.size(); ++j) {
      Entry& w = g_entries[j];
      if (!w.handle || w.running) continue;
      auto& p = w.handle.promise();
      // Resuming directly passes over the frame test in WaitIsOver. A parent that ends here wakes
      // its own parent the same way.
      if (p.wait == WaitKind::Routine && p.child == state && OwnerAlive(w) && !p.state->stopRequested) ResumeEntry(j);
    }
    return false;
  }
  return true;
}

bool WaitIsOver(Routine::promise_type& p, bool endOfFrame) {
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  if (p.wait == WaitKind::EndOfFrame) return false;
  // A wait begun in frame 10 is first tested in frame 11, even for zero seconds.
  if (p.suspendFrame >= Time::frameCount()) return false;  // never in the frame it waited
  switch (p.wait) {
    case WaitKind::NextFrame: return true;
    // The slack absorbs float delays (1.1f is a hair above 1.1).
    case WaitKind::ScaledSeconds: return Time::timeAsDouble() >= p.waitUntilTime - 1e-6;
    case WaitKind::RealSeconds: return Time::unscaledTimeAsDouble() >= p.waitUntilTime - 1e-6;
    // An empty predicate never lets Until go on, while While takes it as already false.
    case WaitKind::Until: return p.predicate && p.predicate();
    case WaitKind::While: return !p.predicate || !p.predicate();
    case WaitKind::Routine: return !p.child || p.child->done;
    case WaitKind::EndOfFrame: return false;
  }
  return true;
}

}  // namespace

// The exception stops here: the routine then counts as done, and a waiting parent carries on as
// after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what(), owner);
  } catch (...) {
    Log::Error("Routine failed", owner);
  }
}

namespace detail {
namespace {
std::unordered_map<uint64_t, std::function<bool()>>& Stash() {
  static std::unordered_map<uint64_t, std::function<bool()>> stash;
  return stash;
}
uint64_t g_nextPredicate = 1;
}  // namespace
uint64_t StashPredicate(std::function<bool()> predicate) {
  uint64_t id = g_nextPredicate++;
  Stash()[id] = std::move(predicate);
  return id;
}
std::function<bool()> TakePredicate(uint64_t id) {
  auto& stash = Stash();
  auto it = stash.find(id);
  if (it == stash.end()) return {};
  auto predicate = std::move(it->second);
  stash.erase(it);
  return predicate;
}
bool TestPredicate(uint64_t id) {
  auto& stash = Stash();
  auto it = stash.find(id);
  // The predicate runs inside the map; if it stashes another one, a rehash does not move this
  // element.
  return it != stash.end() && it->second && it->second();
}
namespace {
std::unordered_map<uint64_t, std::shared_ptr<RoutineState>>& StateStash() {
  static std::unordered_map<uint64_t, std::shared_ptr<RoutineState>> stash;
  return stash;
}
uint64_t g_nextState = 1;
}  // namespace
uint64_t StashState(std::shared_ptr<RoutineState> state) {
  uint64_t id = g_nextState++;
  StateStash()[id] = std::move(state);
  return id;
}
std::shared_ptr<RoutineState> TakeState(uint64_t id) {
  auto& stash = StateStash();
  auto it = stash.find(id);
  if (it == stash.end()) return {};
  auto state = std::move(it->second);
  stash.erase(it);
  return state;
}
bool StashedStateDone(uint64_t id) {
  auto& stash = StateStash();
  auto it = stash.find(id);
  // An empty handle counts as done, as RoutineHandle::Done says.
  return it == stash.end() || !it->second || it->second->done;
}
int64_t CurrentFrame() { return Time::frameCount(); }
double ScaledNow() { return Time::timeAsDouble(); }
double RealNow() { return Time::unscaledTimeAsDouble(); }
RoutineHandle StartChild(Component* owner, Routine&& routine) {
  if (!owner) {
    Log::Error("A nested routine needs an owner");
    // The empty handle counts as done, so the parent goes on without the child.
    return {};
  }
  return RoutineScheduler::Start(owner, std::move(routine));
}
}  // namespace detail

RoutineHandle RoutineScheduler::Start(Component* owner, Routine&& routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto& p = h.promise();
  p.owner = owner;
  // Taken before the first resume, which may finish the routine and destroy its promise.
  RoutineHandle handle(p.state);
  g_entries.push_back({h, owner, owner ? owner->AliveToken() : std::weak_ptr<Object*>{}, false});
  ResumeEntry(g_entries.size() - 1);
  return handle;
}

void RoutineScheduler::Step(bool endOfFrame) {
  // Routines started during this pass lie beyond count and have already run to their first wait.
  size_t count = g_entries.size();
  for (size_t i = 0; i < count && i < g_entries.size(); ++i) {
    Entry& e = g_entries[i];
    if (!e.handle || e.running) continue;
    auto& p = e.handle.promise();
    // Tested before the wait, so a stopped or orphaned routine ends in either kind of pass,
    // whatever it waits for.
    if (p.state->stopRequested || !OwnerAlive(e)) {
      Finish(e);
      continue;
    }
    if (!WaitIsOver(p, endOfFrame)) continue;
    ResumeEntry(i);
  }
  if (g_dirty) {
    std::erase_if(g_entries, [](const Entry& e) { return !e.handle; });
    g_dirty = false;
  }
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& e : g_entries) {
    if (e.owner != owner || !e.handle) continue;
    // A frame cannot be destroyed while its code executes, as when a routine stops its own owner's
    // routines.
    if (e.running) {
      e.handle.promise().state->stopRequested = true;  // ends when it next waits
    } else {
      Finish(e);
    }
  }
}

size_t RoutineScheduler::ActiveCount() {
  size_t n = 0;
  for (auto& e : g_entries)
    if (e.handle) ++n;
  return n;
}

double RoutineScheduler::SecondsUntilNextResume() {
  double soonest = std::numeric_limits<double>::infinity();
  for (auto& e : g_entries) {
    if (!e.handle) continue;
    const auto& p = e.handle.promise();
    // The next Step has to end this one, so no time may be slept away.
    if (p.state->stopRequested) return 0;
    switch (p.wait) {
      // Game seconds left are turned into real ones: 2 left at a time scale of 0.5 make 4.
      case WaitKind::ScaledSeconds:
        // Game time stands still at a time scale of 0; only a frame of game
        // code can change that, and such a frame has its own reason to run.
        if (Time::timeScale() > 0)
          soonest = std::min(soonest, std::max(0.0, (p.waitUntilTime - Time::timeAsDouble()) / Time::timeScale()));
        break;
      case WaitKind::RealSeconds:
        soonest = std::min(soonest, std::max(0.0, p.waitUntilTime - Time::unscaledTimeAsDouble()));
        break;
      case WaitKind::Routine:
        // Goes on when its child ends, and a running child is an entry of its own.
        if (!p.child || p.child->done) return 0;
        break;
      default:
        return 0;
    }
  }
  return soonest;
}

void RoutineScheduler::Clear() {
  for (auto& e : g_entries)
    if (e.handle && !e.running) Finish(e);
  std::erase_if(g_entries, [](const Entry& e) { return !e.handle; });
}

}  // namespace engine
