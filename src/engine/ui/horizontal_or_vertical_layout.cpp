/*
 * Measures and places children along one main axis, with the row and the column sharing the same
 * code through an axis index (0 for x, 1 for y). ChildSize decides each child's size for both
 * jobs. Arrange first sums those sizes, then hands out the room left over, either as extra space
 * per child or as an offset for the whole run, and last walks the children with a running
 * position.
 */
#include "engine/ui/horizontal_or_vertical_layout.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

Vector2 HorizontalOrVerticalLayout::ChildSize(Node* child, Vector2 inner, bool forPreferred) const {
  Vector2 groupSize = Size();
  Vector2 current = child->rect.SizeIn(groupSize);
  // The preferred size is asked for just when the group controls a side; otherwise the child's
  // current size stands in and is left unchanged.
  Vector2 preferred = (controlChildWidth || controlChildHeight) ? UiLayout::PreferredSizeOf(child) : current;
  Vector2 s = current;
  int cross = vertical_ ? 0 : 1;
  bool controlX = controlChildWidth, controlY = controlChildHeight;
  if (controlX) s.x = preferred.x;
  if (controlY) s.y = preferred.y;
  // Filling the cross axis only makes sense when laying out, not when measuring.
  bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  bool controlCross = vertical_ ? controlX : controlY;
  if (!forPreferred && controlCross && expandCross) Axis(s, cross) = Axis(inner, cross);
  return s;
}

Vector2 HorizontalOrVerticalLayout::PreferredSize() const {
  int m = vertical_ ? 1 : 0, c = 1 - m;
  auto children = LayoutChildren();
  Vector2 total;
  float main = 0, cross = 0;
  for (Node* child : children) {
    // The empty inner size is never read here, since measuring skips the cross-axis fill.
    Vector2 s = ChildSize(child, {}, true);
    main += Axis(s, m);
    cross = std::max(cross, Axis(s, c));
  }
  if (!children.empty()) main += spacing * static_cast<float>(children.size() - 1);
  Axis(total, m) = main;
  Axis(total, c) = cross;
  total.x += padding.left + padding.right;
  total.y += padding.top + padding.bottom;
  return total;
}

void HorizontalOrVerticalLayout::Arrange() {
  auto children = LayoutChildren();
  if (children.empty()) return;
  // Reversed before measuring, so that sizes and children keep matching indexes.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  int m = vertical_ ? 1 : 0, c = 1 - m;
  Vector2 size = Size();
  Vector2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
  Vector2 align = AnchorFractions(childAlignment);  // x from left, y from top

  std::vector<Vector2> sizes;
  sizes.reserve(children.size());
  float used = 0;
  for (Node* child : children) {
    sizes.push_back(ChildSize(child, inner, false));
    used += Axis(sizes.back(), m);
  }
  used += spacing * static_cast<float>(children.size() - 1);
  float freeSpace = Axis(inner, m) - used;

  bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  bool controlMain = vertical_ ? controlChildHeight : controlChildWidth;
  float extra = 0;
  // With 320 of room, three children of 80 and gaps of 10, 60 is free and each child gets 20 more.
  // Zeroing the free space afterwards stops the alignment below from using it a second time.
  if (expandMain && freeSpace > 0) {
    extra = freeSpace / static_cast<float>(children.size());
    freeSpace = 0;
    if (controlMain)
      for (auto& s : sizes) Axis(s, m) += extra;
  }

  float mainStart = vertical_ ? padding.top : padding.left;
  float crossStart = vertical_ ? padding.left : padding.top;
  // When the children need more than the room, the offset is held at zero: they start at the
  // padding and run over the far end.
  float pos = mainStart + std::max(0.f, freeSpace) * Axis(align, m);
  for (size_t i = 0; i < children.size(); ++i) {
    Vector2 s = sizes[i];
    // Without size control an expanded slot is wider than the child: align within it.
    float slotExtra = (expandMain && !controlMain) ? extra : 0;
    float mainPos = pos + slotExtra * Axis(align, m);
    // Not clamped, unlike the main axis: a child wider than the room sticks out on both sides when
    // centred.
    float crossPos = crossStart + (Axis(inner, c) - Axis(s, c)) * Axis(align, c);
    if (vertical_) {
      UiLayout::SetChildRect(children[i], crossPos, mainPos, s);
    } else {
      UiLayout::SetChildRect(children[i], mainPos, crossPos, s);
    }
    // The extra space counts once, either already inside the size (controlled) or through
    // slotExtra (not controlled).
    pos += Axis(s, m) + slotExtra + spacing;
  }
}

}  // namespace engine
