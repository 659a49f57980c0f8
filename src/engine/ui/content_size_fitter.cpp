/*
 * Writes the node's sizeDelta so that its final size matches its content, measured through
 * UiLayout, on each constrained axis.
 */
#include "engine/ui/content_size_fitter.h"

#include <algorithm>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_layout.h"

namespace engine {

void ContentSizeFitter::Fit() {
  Node* n = node();
  if (!n) return;
  Vector2 preferred = UiLayout::PreferredSizeOf(n);
  // Without a minimum of zero or more on an enabled LayoutElement, MinSize acts like
  // PreferredSize.
  Vector2 minimum = preferred;
  if (auto* e = n->GetComponent<LayoutElement>(); e && e->enabled()) {
    if (e->minWidth >= 0) minimum.x = e->minWidth;
    if (e->minHeight >= 0) minimum.y = e->minHeight;
  }
  Vector2 parentSize = n->parent() ? n->parent()->LocalSize() : Vector2{};
  auto& r = n->rect;
  if (horizontalFit != FitMode::Unconstrained) {
    float want = horizontalFit == FitMode::MinSize ? minimum.x : preferred.x;
    // The anchors already span part of the parent: to be 300 wide in a 400 parent with anchors
    // 0.25 to 0.75, sizeDelta is 300 - 200 = 100.
    r.sizeDelta.x = want - parentSize.x * (r.anchorMax.x - r.anchorMin.x);
  }
  if (verticalFit != FitMode::Unconstrained) {
    float want = verticalFit == FitMode::MinSize ? minimum.y : preferred.y;
    r.sizeDelta.y = want - parentSize.y * (r.anchorMax.y - r.anchorMin.y);
  }
}

void ContentSizeFitter::OnEnable() {
  UiLayout::Register(this);
  FrameLoop::RequestRedraw();
}

void ContentSizeFitter::OnDisable() { UiLayout::Unregister(this); }

}  // namespace engine
