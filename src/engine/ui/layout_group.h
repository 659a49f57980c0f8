#pragma once
// Base of the layout groups: padding, child alignment, and the children that
// take part (active, without LayoutElement::ignoreLayout).
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Node;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Size the group's content wants, padding included, in layout units.
  virtual Vector2 PreferredSize() const = 0;
  // Places (and where the group controls them, sizes) the children.
  virtual void Arrange() = 0;

  std::vector<Node*> LayoutChildren() const;
  // Own size in layout units.
  Vector2 Size() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
