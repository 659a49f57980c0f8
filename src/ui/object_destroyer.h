#pragma once
// "Destroy me", for buttons and animation events to call.
#include "engine/component.h"

class ObjectDestroyer : public engine::Component {
 public:
  // Destroys this component's node (at the end of the frame).
  void Destroy();
};
