#pragma once
// Base for components that make themselves on first use: Instance() adds a
// T to the persistent helper object when no live one exists, so callers
// never have to place it in a scene.
#include "engine/component.h"
#include "engine/node.h"
#include "engine/object.h"
#include "helpers/helper_object.h"

template <typename T>
class AutoInstanstiate : public engine::Component {
 public:
  static T* Instance() {
    T* current = instance.Get();
    if (!current || current->IsBeingDestroyed() || !current->node() || current->node()->IsBeingDestroyed()) {
      current = HelperObject::MainObject()->template AddComponent<T>();
      instance = current;
    }
    return current;
  }

 private:
  static inline engine::Ref<T> instance;
};
