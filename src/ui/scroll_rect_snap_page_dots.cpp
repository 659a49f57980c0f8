/*
 * Pulls the row of dots into step with the view and then lets the view's events keep it there.
 * Subscribe adds two handlers and at once matches the count and the tint, since the events report
 * later changes only. After that a change of pages leads to SetDotsQuantity and a change of the
 * current page to SetCurrentDot. Clicks run the other way, from a dot into the view's
 * SnapToElement.
 */
#include "ui/scroll_rect_snap_page_dots.h"

#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/scroll_rect_snap.h"

// Returns early when this view is already followed, so OnEnable and Start can both call it without
// doubling the handlers.
void ScrollRectSnapPageDots::Subscribe() {
  ScrollRectSnap* view = scrollRectSnap.Get();
  if (!view || subscribedTo_.Get() == view) return;
  Unsubscribe();
  subscribedTo_ = view;
  // The handlers look this component up through a Ref on each call, so an event raised after it
  // has gone finds null.
  engine::Ref<ScrollRectSnapPageDots> self(this);
  valueToken_ = view->onValueChange.Add([self](int32_t i) {
    if (auto* me = self.Get()) me->SetCurrentDot(i);
  });
  childrenToken_ = view->onChangeContentChildren.Add([self] {
    if (auto* me = self.Get()) me->SetDotsQuantity();
  });
  SetDotsQuantity();
  if (!dots.empty()) SetCurrentDot(view->currentElement());
}

// Goes by subscribedTo_ and not scrollRectSnap, which may already point at another view; the
// tokens belong to the view that issued them.
void ScrollRectSnapPageDots::Unsubscribe() {
  if (ScrollRectSnap* view = subscribedTo_.Get()) {
    view->onValueChange.Remove(valueToken_);
    view->onChangeContentChildren.Remove(childrenToken_);
  }
  subscribedTo_.Reset();
}

void ScrollRectSnapPageDots::OnEnable() { Subscribe(); }

// The view is often set after the component was added; catch up before the first frame.
void ScrollRectSnapPageDots::Start() { Subscribe(); }

void ScrollRectSnapPageDots::OnDisable() { Unsubscribe(); }

void ScrollRectSnapPageDots::SetDotsQuantity() {
  ScrollRectSnap* view = scrollRectSnap.Get();
  if (!view) return;
  // Dots destroyed from outside no longer count.
  std::erase_if(dots, [](const engine::Ref<ScrollRectSnapDot>& d) { return !d; });
  size_t wanted = static_cast<size_t>(view->ElementCount());
  if (dots.size() == wanted) return;
  while (dots.size() < wanted) {
    ScrollRectSnapDot* dot = dotPrefab.Instantiate(node());
    // Without this break a template that yields nothing would keep the loop running for ever.
    if (!dot) break;
    SetDotSelected(dot, false);
    dots.push_back(dot);
  }
  while (dots.size() > wanted) {
    if (ScrollRectSnapDot* dot = dots.front().Get()) {
      // Out of sight now; the node itself goes at the end of the frame.
      dot->node()->SetActive(false);
      engine::Node::Destroy(dot->node());
    }
    dots.erase(dots.begin());
  }
  // Removing from the front shifts the survivors: with 5 dots and 3 pages, the old third dot
  // becomes index 0 and must now open page 0.
  SetDotsClickFunction();
}

void ScrollRectSnapPageDots::SetDotsClickFunction() {
  for (size_t p = 0; p < dots.size(); ++p) {
    ScrollRectSnapDot* dot = dots[p].Get();
    if (!dot || !dot->Button()) continue;
    // The page number is fixed inside each handler, so the old one has to go before the new one is
    // added. This drops every other listener on the button as well.
    dot->Button()->onClick.Clear();
    engine::Ref<ScrollRectSnap> view = scrollRectSnap;
    int32_t page = static_cast<int32_t>(p);
    dot->Button()->onClick.Add([view, page] {
      if (ScrollRectSnap* v = view.Get()) v->SnapToElement(page, true);
    });
  }
}

// The old index is range-checked because the row may have shrunk since it was stored. A position
// outside the row is remembered but tints no dot.
void ScrollRectSnapPageDots::SetCurrentDot(int32_t position) {
  if (selectedDot >= 0 && static_cast<size_t>(selectedDot) < dots.size())
    SetDotSelected(dots[selectedDot].Get(), false);
  selectedDot = position;
  if (position >= 0 && static_cast<size_t>(position) < dots.size()) SetDotSelected(dots[position].Get(), true);
}

void ScrollRectSnapPageDots::SetDotSelected(ScrollRectSnapDot* dot, bool selected) const {
  if (!dot || !dot->Image()) return;
  dot->Image()->color = selected ? selectedDotColor : defaultDotColor;
}
