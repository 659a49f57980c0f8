#pragma once
// Base of the components the UI walk looks for on every node. The walk
// tells them apart by kind rather than by a chain of casts, so one cast per
// component is all a frame costs.
#include "engine/component.h"

namespace engine {

class UiBehaviour : public Component {
 public:
  enum class Kind { Graphic, FadeGroup, Mask, Canvas, Camera };
  Kind uiKind() const { return uiKind_; }

 protected:
  explicit UiBehaviour(Kind kind) : uiKind_(kind) { ui_ = this; }

 private:
  Kind uiKind_;
};

}  // namespace engine
