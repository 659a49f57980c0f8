#pragma once
// Tells others when its node is destroyed (the object pool attaches one to
// every copy so it can forget copies destroyed behind its back).
#include "engine/component.h"
#include "engine/event.h"

class OnDestroyListener : public engine::Component {
 public:
  engine::Event<> onDestroy;

 protected:
  void OnDestroy() override { onDestroy.Raise(); }
};
