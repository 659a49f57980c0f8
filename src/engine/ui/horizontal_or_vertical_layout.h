#pragma once
// A row or a column of children with spacing. With controlChildWidth/Height
// the group sets the children's sizes (their preferred size, or an equal
// share of the room with childForceExpand); otherwise it keeps their sizes
// and only places them.
#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalOrVerticalLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  Vector2 PreferredSize() const override;
  void Arrange() override;

 protected:
  explicit HorizontalOrVerticalLayout(bool vertical) : vertical_(vertical) {}

 private:
  Vector2 ChildSize(Node* child, Vector2 inner, bool forPreferred) const;
  bool vertical_;
};

}  // namespace engine
