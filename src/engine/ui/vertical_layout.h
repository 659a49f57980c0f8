#pragma once
// Children in a column, top to bottom.
#include "engine/ui/horizontal_or_vertical_layout.h"

namespace engine {

class VerticalLayout : public HorizontalOrVerticalLayout {
 public:
  VerticalLayout() : HorizontalOrVerticalLayout(true) {}
};

}  // namespace engine
