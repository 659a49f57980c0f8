#pragma once
// Base for scene components of which one is current at a time: the most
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
