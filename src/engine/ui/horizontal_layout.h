#pragma once
// Children in a row, left to right.
#include "engine/ui/horizontal_or_vertical_layout.h"

namespace engine {

class HorizontalLayout : public HorizontalOrVerticalLayout {
 public:
  HorizontalLayout() : HorizontalOrVerticalLayout(false) {}
};

}  // namespace engine
