#pragma once
// A scroll view inside another one: a drag that goes the way this view does
// not scroll (a sideways drag on a vertical list) is handed to the outer
// view for its whole length, so the outer pages turn while the list stays put.
#include <functional>

#include "engine/object.h"
#include "engine/ui/scroll_view.h"

class ScrollRectNested : public engine::ScrollView {
 public:
  // The outer view; may be empty.
  engine::Ref<engine::ScrollView> rectParent;
  // True while the current drag belongs to the outer view.
  bool routeToParent = false;

  // Applies `action` to the outer view while a drag is routed there.
  void DoForParents(const std::function<void(engine::ScrollView&)>& action);

  void OnInitializePotentialDrag(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;
};
