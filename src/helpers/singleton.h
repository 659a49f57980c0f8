#pragma once
// The "one per scene" rule, and a base for scene components of which one is current at a time: the most
// recently created one. There is deliberately no duplicate check; a
// destroyed instance simply reads as empty.
#include "engine/component.h"
#include "engine/object.h"

template <typename T>
class Singleton : public engine::Component {
 public:
  static T* Instance() { return instance.Get(); }
  static void SetInstance(T* value) { instance = value; }

  void Init() { SetInstance(static_cast<T*>(this)); }

 protected:
  // Subclasses that need their own Awake call this one first.
  void Awake() override { Init(); }

 private:
  static inline engine::Ref<T> instance;
};

// The "one per scene" rule for a component class whose `instance` the first
// awake copy holds: true when `self` now holds it, false for a second copy,
// which the caller logs and removes (or keeps idle) as that class requires.
template <typename T>
bool ClaimSceneInstance(engine::Ref<T>& instance, T* self) {
  if (T* existing = instance.Get(); existing && existing != self) return false;
  instance = self;
  return true;
}

// Gives the place up when the holder goes; a refused copy leaves it alone.
template <typename T>
void ReleaseSceneInstance(engine::Ref<T>& instance, const T* self) {
  if (instance.Get() == self) instance.Reset();
}
