#pragma once
// Per-child layout overrides: leave a child out of its parent's layout
// group, or give it preferred and minimum sizes (negative: not set).
#include "engine/component.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float minWidth = -1;
  float minHeight = -1;
};

}  // namespace engine
