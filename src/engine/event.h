#pragma once
// A list of handlers. Raising iterates a snapshot, so handlers may add or
// remove handlers (themselves included) while the event is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    EventToken token = ++lastToken_;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }
  // Removing an unknown or already removed token does nothing.
  void Remove(EventToken token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->token == token) { handlers_.erase(it); return; }
    }
  }
  void Raise(Args... args) const {
    // Copy: a handler may change the list while we walk it.
    auto snapshot = handlers_;
    for (auto& entry : snapshot) entry.handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }
  void Clear() { handlers_.clear(); }
  size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  EventToken lastToken_ = 0;
};

}  // namespace engine
