#pragma once
// Marks development-only objects: in a release build the object removes
// itself as soon as it is enabled.
#include "engine/component.h"

class DebugObject : public engine::Component {
 protected:
  void OnEnable() override;
};
