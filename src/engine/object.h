#pragma once
// Base of everything that lives in a scene (nodes and components), and the
// weak handle Ref<T> that reads as empty once its target is destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the run, never reused.
  int64_t InstanceId() const { return instanceId_; }
  virtual std::string DebugName() const { return {}; }

  // Shared with every Ref to this object; cleared when the object dies.
  const std::shared_ptr<Object*>& AliveToken() const { return alive_; }

 protected:
  // Called by owners right before deletion so Refs go empty first.
  void ClearAliveToken() { *alive_ = nullptr; }

 private:
  std::shared_ptr<Object*> alive_;
  int64_t instanceId_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, reads like a pointer
    if (target) {
      token_ = static_cast<const Object*>(target)->AliveToken();
      ptr_ = target;
    }
  }
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const {
    auto t = token_.lock();
    return (t && *t) ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { token_.reset(); ptr_ = nullptr; }

 private:
  std::weak_ptr<Object*> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
