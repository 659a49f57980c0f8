#include "engine/main_thread_dispatcher.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> jobs;
};

std::atomic<void (*)()> dispatcherWaker{nullptr};

// Never destroyed: worker threads may still post while statics are torn down at exit.
Queue& Q() {
  static Queue* queue = new Queue();
  return *queue;
}

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> job) {
  if (!job) return;
  {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.jobs.push_back(std::move(job));
  }
  // After the job is queued: the frame this wakes finds it.
  if (auto wake = dispatcherWaker.load()) wake();
}

void MainThreadDispatcher::SetWaker(void (*wake)()) { dispatcherWaker.store(wake); }

void MainThreadDispatcher::RunPending() {
  std::vector<std::function<void()>> jobs;
  {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    jobs.swap(q.jobs);
  }
  for (auto& job : jobs) {
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("A job posted to the main thread failed: ") + e.what());
    }
  }
}

std::size_t MainThreadDispatcher::PendingCount() {
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  return q.jobs.size();
}

void MainThreadDispatcher::Clear() {
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  q.jobs.clear();
}

}  // namespace engine
