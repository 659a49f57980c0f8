/*
 * Picks the children a layout group places, in child order, and keeps the group registered with
 * UiLayout from enable to disable.
 */
#include "engine/ui/layout_group.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_layout.h"

namespace engine {

std::vector<Node*> LayoutGroup::LayoutChildren() const {
  std::vector<Node*> out;
  if (!node()) return out;
  for (auto& c : node()->children()) {
    if (!c->activeSelf() || c->IsBeingDestroyed()) continue;
    // A disabled LayoutElement is ignored, so its child still takes part.
    if (auto* e = c->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
    out.push_back(c.get());
  }
  return out;
}

Vector2 LayoutGroup::Size() const { return node() ? node()->LocalSize() : Vector2{}; }

void LayoutGroup::OnEnable() {
  UiLayout::Register(this);
  FrameLoop::RequestRedraw();
}

void LayoutGroup::OnDisable() { UiLayout::Unregister(this); }

}  // namespace engine
