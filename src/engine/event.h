#pragma once
// A list of handlers. Raising walks a snapshot, so handlers may add or remove
// handlers (themselves included) while the event is being raised: one added
// during a raise waits for the next raise, and one removed during a raise is
// not called again, not even later in the same raise (its listener may be
// gone by then).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <typename... Args>
class Event {
  struct Entry;

 public:
  using Handler = std::function<void(Args...)>;

  // A handler that removes itself when its owner (a component, a screen)
  // goes, so no hand-written Remove can be forgotten. It may outlive the event.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : entry_(std::move(other.entry_)) {}
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        entry_ = std::move(other.entry_);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Ends the subscription now.
    void Reset() {
      if (auto entry = entry_.lock(); entry && entry->live) entry->owner->Remove(entry->token);
      entry_.reset();
    }
    bool Active() const {
      auto entry = entry_.lock();
      return entry && entry->live;
    }

   private:
    friend class Event;
    explicit Subscription(std::weak_ptr<Entry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<Entry> entry_;
  };

  Event() = default;
  // Handlers belong to one event: a copied owner starts with none.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) { return *this; }
  ~Event() { Clear(); }

  EventToken Add(Handler handler) {
    EventToken token = ++lastToken_;
    handlers_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), this, true}));
    return token;
  }
  // Add, owned: the handler goes when the returned subscription goes.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    Add(std::move(handler));
    return Subscription(handlers_.back());
  }
  // Removing an unknown or already removed token does nothing.
  void Remove(EventToken token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->live = false;
        handlers_.erase(it);
        return;
      }
    }
  }
  void Raise(Args... args) const {
    // The snapshot shares the entries, so a removal during the raise is seen.
    auto snapshot = handlers_;
    for (auto& entry : snapshot) {
      if (entry->live) entry->handler(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }
  void Clear() {
    for (auto& entry : handlers_) entry->live = false;
    handlers_.clear();
  }
  size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
    Event* owner;  // valid while live: an entry leaves its event before it dies
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> handlers_;
  EventToken lastToken_ = 0;
};

}  // namespace engine
