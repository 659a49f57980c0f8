/*
 * Moves a scroll view's content so that a chosen child lands on the viewport's position. Requests
 * by index, the end of a drag and a finished layout all lead to SnapToElement, which records the
 * index, raises the events and either starts Glide or places the content directly. During a glide
 * LateUpdate holds back the base view's own movement. inLayout_ keeps SnapToElement and
 * OnLayoutComplete from setting each other off in circles, and a ChildrenListener on the content
 * reports changes among its children.
 */
#include "ui/scroll_rect_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/ui_layout.h"
#include "ui/children_listener.h"

using engine::Node;
using engine::Vector2;

// Children waiting for destruction are left out here and in Element, so counts and indexes agree.
int32_t ScrollRectSnap::ElementCount() const {
  Node* c = content.Get();
  if (!c) return 0;
  int32_t n = 0;
  for (auto& child : c->children())
    if (!child->IsBeingDestroyed()) ++n;
  return n;
}

Node* ScrollRectSnap::Element(int32_t index) const {
  Node* c = content.Get();
  if (!c || index < 0) return nullptr;
  for (auto& child : c->children()) {
    if (child->IsBeingDestroyed()) continue;
    // Counts down over the live children: for index 2, the third one is reached when the counter
    // is 0.
    if (index-- == 0) return child.get();
  }
  return nullptr;
}

void ScrollRectSnap::SetCurrentElement(int32_t value) {
  if (value < 0) {
    engine::Log::Error("element cannot be a negative number", this);
    return;
  }
  SnapToElement(value, true);
}

void ScrollRectSnap::GoToElement(int32_t i) {
  // Out-of-range requests are clamped rather than refused. Empty content still yields 0, which
  // SnapToElement then rejects with an error.
  int32_t last = std::max<int32_t>(0, ElementCount() - 1);
  SetCurrentElement(std::clamp<int32_t>(i, 0, last));
}

void ScrollRectSnap::NextElement() {
  if (_currentElement + 1 < ElementCount()) SetCurrentElement(_currentElement + 1);
}

void ScrollRectSnap::PreviousElement() {
  if (_currentElement > 0) SetCurrentElement(_currentElement - 1);
}

// Finds the element nearest to the viewport by world distance. closerDirection runs from that
// element to the viewport, so a positive x means the element has the smaller x. Both outputs are
// left untouched when the result is false.
bool ScrollRectSnap::GetCloserElement(int32_t elementsCount, int32_t& closerIndex, Vector2& closerDirection) const {
  Node* view = Viewport();
  if (!view || elementsCount <= 0) return false;
  Vector2 viewPosition = view->WorldPosition();
  bool found = false;
  float best = 0;
  for (int32_t i = 0; i < elementsCount; ++i) {
    Node* element = Element(i);
    if (!element) break;
    Vector2 offset = viewPosition - element->WorldPosition();
    float length = offset.Length();
    // A later element must be strictly nearer to win.
    if (!found || length < best) {
      found = true;
      best = length;
      closerIndex = i;
      closerDirection = offset;
    }
  }
  return found;
}

// Gives the content position that puts the element on the viewport. The world offset is divided by
// the parent's scale because anchoredPosition is measured inside the parent: 100 in the world at
// scale 2 is a move of 50. An axis with scale 0 does not move, which avoids dividing by zero.
Vector2 ScrollRectSnap::TargetFor(Node* element) const {
  Node* c = content.Get();
  Node* view = Viewport();
  if (!c || !view || !element) return c ? c->rect.anchoredPosition : Vector2{};
  Vector2 deltaWorld = view->WorldPosition() - element->WorldPosition();
  Vector2 scale = c->parent() ? c->parent()->WorldTransform().scale : Vector2{1, 1};
  Vector2 delta{scale.x == 0 ? 0 : deltaWorld.x / scale.x, scale.y == 0 ? 0 : deltaWorld.y / scale.y};
  return c->rect.anchoredPosition + delta;
}

bool ScrollRectSnap::SnapToElement(int32_t index, bool smoothTransition) {
  if (index < 0 || index > ElementCount() - 1) {
    engine::Log::Error("index outside of the bounds", this);
    return false;
  }
  // Pages made this frame have no place yet until the layout has run.
  if (!inLayout_) {
    inLayout_ = true;
    engine::UiLayout::Run();
    inLayout_ = false;
  }
  // Recorded and announced before the content moves, so onValueChange handlers run while the old
  // page may still be in view.
  _currentElement = index;
  onValueChange.Raise(index);
  UpdateElementsVisibility();

  // An earlier glide has to end here, or two routines would both write the content position.
  snapRoutine.Stop();
  snapRoutine = {};
  StopMovement();
  Node* element = Element(index);
  if (!element || !content) return true;  // a handler removed it; nothing left to move
  Vector2 target = TargetFor(element);
  if (node() && node()->activeInHierarchy() && isActiveAndEnabled() && smoothTransition) {
    snapRoutine = StartRoutine(Glide(target));
  } else {
    SetContentAnchoredPosition(target);
    OnSnap();
  }
  return true;
}

engine::Routine ScrollRectSnap::Glide(Vector2 target) {
  Node* c = content.Get();
  if (!c) co_return;
  Vector2 start = c->rect.anchoredPosition;
  auto curve = EasingFunctionV3::GetEasingFunction(easeType);
  if (!curve) curve = EasingFunctionV3::Linear;
  float counter = 0;
  // A snapTime of 0 still enters the loop once and goes straight to the target with t = 1.
  while (counter <= snapTime) {
    counter += engine::Time::deltaTime();
    float t = snapTime > 0 ? std::clamp(counter / snapTime, 0.f, 1.f) : 1.f;
    engine::Vector3 p = curve({start.x, start.y, 0}, {target.x, target.y, 0}, t);
    SetContentAnchoredPosition({p.x, p.y});
    engine::FrameLoop::KeepAwake(0.1f);
    co_await engine::NextFrame{};
    // The content can be destroyed during the wait, so it is checked again before the next step.
    if (!content) co_return;
  }
  SetContentAnchoredPosition(target);
  // Cleared before OnSnap, so a handler that starts a new snap does not have its routine wiped
  // afterwards.
  snapRoutine = {};
  glideEnded_ = true;
  OnSnap();
}

void ScrollRectSnap::LateUpdate() {
  // The glide alone moves the content: no inertia, no spring back from an
  // end it is already leaving, and nothing left over once it has arrived.
  if (IsGliding()) {
    StopMovement();
    return;
  }
  if (glideEnded_) {
    StopMovement();
    glideEnded_ = false;
  }
  ScrollView::LateUpdate();
}

void ScrollRectSnap::OnBeginDrag(const engine::PointerEventData& e) {
  // The drag takes over from a running glide, which would otherwise keep pulling the content to
  // its target.
  snapRoutine.Stop();
  snapRoutine = {};
  ScrollView::OnBeginDrag(e);
}

void ScrollRectSnap::OnEndDrag(const engine::PointerEventData& e) {
  ScrollView::OnEndDrag(e);
  int32_t count = ElementCount();
  if (count == 0) return;
  int32_t index = 0;
  Vector2 offset;
  if (!GetCloserElement(count, index, offset)) return;
  float dt = engine::Time::unscaledDeltaTime();
  // Only sideways speed counts: a last step of -20 within 0.02 s gives -1000. A frame time of 0
  // gives speed 0.
  float speed = dt > 0 ? e.delta.x / dt : 0;
  // Move on only while the nearest page has not yet been passed in the flick's direction.
  bool offsetPositive = offset.x > 0, speedPositive = speed > 0;
  // With page 2 nearest and offset.x above 0, a fast flick with negative speed goes on to page 3.
  // With offset.x below 0 the same flick is still bringing page 2 in, so it settles there. The
  // clamp holds a flick beyond either end on the last page that way.
  if (offsetPositive != speedPositive && std::fabs(speed) >= snapVelocityThreshold) {
    index += speed < 0 ? 1 : -1;
    index = std::clamp<int32_t>(index, 0, count - 1);
  }
  SnapToElement(index, true);
}

// A layout can shift the pages, so content at rest is put back at once on the nearest page, which
// also becomes the current one. A drag or glide in progress is left alone.
void ScrollRectSnap::OnLayoutComplete() {
  // A snap that ran the layout itself is about to place the content anyway.
  if (!inLayout_) {
    int32_t count = ElementCount();
    int32_t index = 0;
    Vector2 offset;
    if (count > 0 && !IsDragging() && !IsGliding() && GetCloserElement(count, index, offset)) {
      // Keeps SnapToElement from running the layout again from inside its own completion.
      inLayout_ = true;
      SnapToElement(index, false);
      inLayout_ = false;
    }
  }
  UpdateElementsVisibility();
}

void ScrollRectSnap::SetShown(const std::vector<engine::Ref<Node>>& nodes, bool shown) {
  for (auto& n : nodes)
    if (Node* node = n.Get()) node->SetActive(shown);
}

// With five pages, index 0 raises onLeft, 1 to 3 raise onMiddle and 4 raises onRight. A single
// page or none raises onNone and hides both sets. The event is raised on each call, even when the
// position is the same as before.
void ScrollRectSnap::UpdateElementsVisibility() {
  int32_t count = ElementCount();
  if (count <= 1) {
    onNone.Raise();
    SetShown(elementsToHideOnMin, false);
    SetShown(elementsToHideOnMax, false);
  } else if (_currentElement == 0) {
    onLeft.Raise();
    SetShown(elementsToHideOnMin, false);
    SetShown(elementsToHideOnMax, true);
  } else if (_currentElement == count - 1) {
    onRight.Raise();
    SetShown(elementsToHideOnMin, true);
    SetShown(elementsToHideOnMax, false);
  } else {
    onMiddle.Raise();
    SetShown(elementsToHideOnMin, true);
    SetShown(elementsToHideOnMax, true);
  }
}

void ScrollRectSnap::OnSnap() { onSnap.Raise(); }

void ScrollRectSnap::OnChangeContentChildren() {
  UpdateElementsVisibility();
  onChangeContentChildren.Raise();
}

// Can be called repeatedly, as Awake, OnEnable and Start do, so content assigned between them is
// still picked up. An unchanged listener returns early and is not subscribed to twice; a different
// one replaces the old subscription.
void ScrollRectSnap::ListenToContent() {
  if (!contentChildrenListener && content) {
    Node* c = content.Get();
    contentChildrenListener = c->GetComponent<ChildrenListener>();
    if (!contentChildrenListener) contentChildrenListener = c->AddComponent<ChildrenListener>();
  }
  ChildrenListener* listener = contentChildrenListener.Get();
  if (listener == listening_.Get()) return;
  if (ChildrenListener* old = listening_.Get()) old->onChange.Remove(listenerToken_);
  listening_ = listener;
  if (!listener) return;
  engine::Ref<ScrollRectSnap> self(this);
  listenerToken_ = listener->onChange.Add([self] {
    if (ScrollRectSnap* me = self.Get()) me->OnChangeContentChildren();
  });
}

void ScrollRectSnap::Awake() { ListenToContent(); }

void ScrollRectSnap::OnEnable() {
  ScrollView::OnEnable();
  ListenToContent();
  UpdateElementsVisibility();
}

void ScrollRectSnap::Start() { ListenToContent(); }

void ScrollRectSnap::OnDestroy() {
  // The listener sits on the content's node and can outlast this component, so the subscription is
  // taken back here.
  if (ChildrenListener* old = listening_.Get()) old->onChange.Remove(listenerToken_);
  listening_.Reset();
}
