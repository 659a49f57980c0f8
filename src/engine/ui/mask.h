#pragma once
// Clips everything below its node to the node's rectangle, for drawing and
// for pointer input alike: a point outside the mask hits none of its children.
// The node's own graphic is not clipped by its own mask.
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Mask : public UiBehaviour {
 public:
  Mask() : UiBehaviour(Kind::Mask) {}
};

}  // namespace engine
