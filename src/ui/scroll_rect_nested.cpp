/*
 * Decides at the start of a drag whether this view or the outer one owns it, and sends the rest of
 * the drag to that owner. routeToParent carries the decision from OnBeginDrag through OnDrag to
 * OnEndDrag.
 */
#include "ui/scroll_rect_nested.h"

#include <cmath>

void ScrollRectNested::DoForParents(const std::function<void(engine::ScrollView&)>& action) {
  engine::ScrollView* parent = rectParent.Get();
  if (parent && routeToParent) action(*parent);
}

void ScrollRectNested::OnInitializePotentialDrag(const engine::PointerEventData& e) {
  DoForParents([&e](engine::ScrollView& parent) { parent.OnInitializePotentialDrag(e); });
  ScrollView::OnInitializePotentialDrag(e);
}

void ScrollRectNested::OnBeginDrag(const engine::PointerEventData& e) {
  if (rectParent) {
    // The whole way since the press says where the drag is going better than its last step.
    engine::Vector2 moved = e.position - e.pressPosition;
    float dx = std::fabs(moved.x), dy = std::fabs(moved.y);
    // On a vertical list a drag of (30, 10) goes to the outer view and (10, 30) stays here. A tie
    // stays here too.
    routeToParent = (!horizontal && dx > dy) || (!vertical && dy > dx);
  } else {
    routeToParent = false;
  }
  if (routeToParent) {
    DoForParents([&e](engine::ScrollView& parent) { parent.OnBeginDrag(e); });
  } else {
    ScrollView::OnBeginDrag(e);
  }
}

void ScrollRectNested::OnDrag(const engine::PointerEventData& e) {
  if (routeToParent) {
    DoForParents([&e](engine::ScrollView& parent) { parent.OnDrag(e); });
  } else {
    ScrollView::OnDrag(e);
  }
}

void ScrollRectNested::OnEndDrag(const engine::PointerEventData& e) {
  if (routeToParent) {
    DoForParents([&e](engine::ScrollView& parent) { parent.OnEndDrag(e); });
  } else {
    ScrollView::OnEndDrag(e);
  }
  // Cleared only after the end was delivered, because DoForParents passes nothing on once it is
  // false.
  routeToParent = false;
}
