/*
 * Keeps the layout components and listeners in one process-wide registry and, on each Run, fits,
 * arranges and then notifies them. It also works out the size a node would like and places
 * children by their top-left corner. The registry holds plain pointers, so whatever registers must
 * unregister before it is destroyed.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"

namespace engine {

namespace {
struct Registry {
  std::vector<LayoutGroup*> groups;
  std::vector<ContentSizeFitter*> fitters;
  std::vector<ILayoutListener*> listeners;
};
Registry& R() {
  static Registry r;
  return r;
}

// Counts the node itself: a node without a parent has depth 1, null has 0.
int Depth(const Node* n) {
  int d = 0;
  for (; n; n = n->parent()) ++d;
  return d;
}

template <typename T>
void Remove(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

void UiLayout::Register(LayoutGroup* g) { R().groups.push_back(g); }
void UiLayout::Unregister(LayoutGroup* g) { Remove(R().groups, g); }
void UiLayout::Register(ContentSizeFitter* f) { R().fitters.push_back(f); }
void UiLayout::Unregister(ContentSizeFitter* f) { Remove(R().fitters, f); }
void UiLayout::AddListener(ILayoutListener* l) { R().listeners.push_back(l); }
void UiLayout::RemoveListener(ILayoutListener* l) { Remove(R().listeners, l); }

Vector2 UiLayout::PreferredSizeOf(const Node* node) {
  // -1 stands for "no answer yet" on each axis. The max below lets the largest graphic win, and a
  // graphic that answers -1 changes nothing.
  Vector2 result{-1, -1};
  if (auto* g = node->GetComponent<LayoutGroup>(); g && g->enabled()) {
    result = g->PreferredSize();
  } else {
    for (auto* graphic : node->GetComponents<Graphic>()) {
      if (!graphic->enabled()) continue;
      Vector2 p = graphic->PreferredSize();
      result.x = std::max(result.x, p.x);
      result.y = std::max(result.y, p.y);
    }
  }
  // Overrides each axis on its own; a negative preferred value leaves what the group or graphics
  // said.
  if (auto* e = node->GetComponent<LayoutElement>(); e && e->enabled()) {
    if (e->preferredWidth >= 0) result.x = e->preferredWidth;
    if (e->preferredHeight >= 0) result.y = e->preferredHeight;
  }
  if (result.x < 0 || result.y < 0) {
    Vector2 current = node->LocalSize();
    if (result.x < 0) result.x = current.x;
    if (result.y < 0) result.y = current.y;
  }
  return result;
}

void UiLayout::SetChildRect(Node* child, float x, float yFromTop, Vector2 size) {
  auto& r = child->rect;
  r.anchorMin = r.anchorMax = {0, 1};
  r.sizeDelta = size;
  // The pivot is what gets positioned, and y is negated because yFromTop counts downwards. Size
  // 100 by 40 with a centred pivot, x 10 and yFromTop 20 gives (60, -40).
  r.anchoredPosition = {x + size.x * r.pivot.x, -(yFromTop + size.y * (1 - r.pivot.y))};
}

void UiLayout::Run() {
  auto& r = R();
  if (!r.fitters.empty()) {
    // A list of its own, so registrations made while Fit runs do not disturb the loop. The stable
    // sort keeps registration order among equal depths.
    std::vector<std::pair<int, ContentSizeFitter*>> fitters;
    for (auto* f : r.fitters)
      if (f->isActiveAndEnabled()) fitters.push_back({Depth(f->node()), f});
    std::stable_sort(fitters.begin(), fitters.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, f] : fitters) f->Fit();
  }
  if (!r.groups.empty()) {
    std::vector<std::pair<int, LayoutGroup*>> groups;
    for (auto* g : r.groups)
      if (g->isActiveAndEnabled()) groups.push_back({Depth(g->node()), g});
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : groups) g->Arrange();
  }
  // A snapshot: a listener may enable or disable others while reacting.
  auto listeners = r.listeners;
  // Looked up again in the live list, so a listener removed by an earlier one is not called. One
  // added meanwhile waits for the next Run.
  for (auto* l : listeners)
    if (std::find(r.listeners.begin(), r.listeners.end(), l) != r.listeners.end()) l->OnUiLayoutDone();
}

}  // namespace engine
