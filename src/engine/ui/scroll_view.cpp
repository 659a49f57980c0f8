/*
 * Scrolls by changing the content node's anchoredPosition. UpdateBounds measures view and content
 * in viewport units, CalculateOffset tells how far the content is out of bounds, and
 * ViewToContentParent converts that to the units anchoredPosition uses. While a drag runs, OnDrag
 * places the content and LateUpdate samples its velocity; after the release LateUpdate glides,
 * springs back or clamps. Bounds are cached, so UpdateBounds has to run before anything that
 * relies on them.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>
#include <limits>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/time.h"

namespace engine {

namespace {
float& Ax(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float MinOf(const Rect& r, int a) { return a == 0 ? r.x : r.y; }
float SizeOf(const Rect& r, int a) { return a == 0 ? r.width : r.height; }
}  // namespace

Node* ScrollView::Viewport() const {
  Node* v = viewport.Get();
  return v ? v : node();
}

Vector2 ScrollView::ViewToContentParent() const {
  Node* c = content.Get();
  Node* v = Viewport();
  if (!c || !v || !c->parent()) return {1, 1};
  Vector2 vs = v->WorldTransform().scale, ps = c->parent()->WorldTransform().scale;
  // With a viewport scale of 2 under a parent scale of 1, 10 viewport units become 20 parent
  // units. A zero parent scale gives a factor of 1 instead of a division by zero.
  return {ps.x == 0 ? 1 : vs.x / ps.x, ps.y == 0 ? 1 : vs.y / ps.y};
}

bool ScrollView::ScreenToView(Vector2 screen, Vector2& local) const {
  Node* v = Viewport();
  return v && v->ScreenPointToLocalPoint(screen, local);
}

void ScrollView::UpdateBounds() {
  Node* v = Viewport();
  Node* c = content.Get();
  if (!v) return;
  viewBounds_ = v->LocalRect();
  if (!c) {
    contentBounds_ = {};
    return;
  }
  LayoutTransform vt = v->WorldTransform();
  Rect w = c->WorldRect();
  // A negative scale swaps the corners, so the rectangle is rebuilt from their minimum and
  // absolute distance.
  Vector2 a = vt.Inverse(w.min()), b = vt.Inverse(w.max());
  Rect cb{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  // Content smaller than the view behaves as if it filled it, placed by its pivot.
  Vector2 pivot = c->rect.pivot;
  if (cb.width < viewBounds_.width) {
    // For a view 400 wide, content 300 wide and pivot 0.5, the excess of 100 moves the left edge
    // by 50, keeping the content centred. Pivot 0 would put all of it on the right.
    float excess = viewBounds_.width - cb.width;
    cb.x -= excess * pivot.x;
    cb.width = viewBounds_.width;
  }
  if (cb.height < viewBounds_.height) {
    float excess = viewBounds_.height - cb.height;
    cb.y -= excess * pivot.y;
    cb.height = viewBounds_.height;
  }
  contentBounds_ = cb;
}

Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  // Movement on an axis that does not scroll is ignored.
  float minX = contentBounds_.x + (horizontal ? delta.x : 0), maxX = contentBounds_.xMax() + (horizontal ? delta.x : 0);
  float minY = contentBounds_.y + (vertical ? delta.y : 0), maxY = contentBounds_.yMax() + (vertical ? delta.y : 0);
  if (horizontal) {
    // With a view from 0 to 100 and content from -50 to 150, a delta of 70 puts the left edge at
    // 20, so the offset is -20. UpdateBounds makes the content at least as large as the view, so a
    // gap can open at one end only.
    if (minX > viewBounds_.x) offset.x = viewBounds_.x - minX;
    else if (maxX < viewBounds_.xMax()) offset.x = viewBounds_.xMax() - maxX;
  }
  if (vertical) {
    if (maxY < viewBounds_.yMax()) offset.y = viewBounds_.yMax() - maxY;
    else if (minY > viewBounds_.y) offset.y = viewBounds_.y - minY;
  }
  return offset;
}

float ScrollView::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // Resistance grows with the pull, and the result approaches viewSize without reaching it: 100
  // past the end of a 100 unit view shows as about 35. The sign follows `over`.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

float ScrollView::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Critically damped spring, as engines usually provide it.
  smoothTime = std::max(0.0001f, smoothTime);
  // Leaves the velocity alone and avoids dividing by a zero dt below.
  if (dt <= 0) return current;
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A cheap approximation of exp(-x): for smoothTime 0.1 and dt 0.016, x is 0.32 and e about
  // 0.726.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // The step went past the target, so it lands there and the velocity becomes zero.
  if ((originalTarget - current > 0) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / dt;
  }
  return output;
}

void ScrollView::SetContentAnchoredPosition(Vector2 position) {
  Node* c = content.Get();
  if (!c) return;
  Vector2 p = c->rect.anchoredPosition;
  if (horizontal) p.x = position.x;
  if (vertical) p.y = position.y;
  if (p == c->rect.anchoredPosition) return;
  c->rect.anchoredPosition = p;
  // Keeps the cached bounds in step with the move for whoever reads them next.
  UpdateBounds();
}

Vector2 ScrollView::normalizedPosition() {
  UpdateBounds();
  Vector2 n;
  for (int a = 0; a < 2; ++a) {
    float hidden = SizeOf(contentBounds_, a) - SizeOf(viewBounds_, a);
    if (hidden <= 0.001f) {
      Ax(n, a) = MinOf(viewBounds_, a) > MinOf(contentBounds_, a) ? 1.f : 0.f;
    } else {
      // With 300 units of content in a view of 100, 200 are hidden; content starting 50 before the
      // view gives 0.25. The value is not clamped, so content pulled past an end gives less than 0
      // or more than 1.
      Ax(n, a) = (MinOf(viewBounds_, a) - MinOf(contentBounds_, a)) / hidden;
    }
  }
  return n;
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
  SetNormalizedAxis(position.x, 0);
  SetNormalizedAxis(position.y, 1);
}

void ScrollView::SetNormalizedAxis(float value, int axis) {
  Node* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float hidden = SizeOf(contentBounds_, axis) - SizeOf(viewBounds_, axis);
  // The inverse of normalizedPosition: 0.25 of 200 hidden units puts the content's start 50 before
  // the view's.
  float wantedMin = MinOf(viewBounds_, axis) - value * hidden;
  float deltaView = wantedMin - MinOf(contentBounds_, axis);
  Vector2 k = ViewToContentParent();
  Vector2 p = c->rect.anchoredPosition;
  Ax(p, axis) += deltaView * (axis == 0 ? k.x : k.y);
  if (std::fabs(Ax(p, axis) - Ax(c->rect.anchoredPosition, axis)) > 0.001f) {
    // Written directly, so this also works on an axis the user cannot scroll.
    c->rect.anchoredPosition = p;
    velocity_ = {0, 0};
    UpdateBounds();
  }
}

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = {0, 0}; }

void ScrollView::OnBeginDrag(const PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointerStartLocal_ = {};
  ScreenToView(e.position, pointerStartLocal_);
  // OnDrag works from these start values rather than from the last event, so rounding and rubber
  // resistance do not build up over a drag.
  contentStartPosition_ = content->rect.anchoredPosition;
  dragging_ = true;
}

void ScrollView::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!ScreenToView(e.position, local)) return;
  UpdateBounds();
  Vector2 k = ViewToContentParent();
  Vector2 pointerDelta = (local - pointerStartLocal_) * k;
  Vector2 position = contentStartPosition_ + pointerDelta;
  // Offsets are in viewport units; positions in the content parent's.
  Vector2 moveView{(position.x - content->rect.anchoredPosition.x) / k.x, (position.y - content->rect.anchoredPosition.y) / k.y};
  Vector2 offset = CalculateOffset(moveView);
  // Brings the content exactly to the end it passed; Unrestricted has a zero offset here.
  position += offset * k;
  if (movementType == MovementType::Elastic) {
    // Gives back a damped part of the pull just removed. The offset points inwards, so subtracting
    // moves outwards again.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width) * k.x;
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height) * k.y;
  }
  SetContentAnchoredPosition(position);
}

// The velocity sampled during the drag is kept, and LateUpdate glides on with it.
void ScrollView::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollView::LateUpdate() {
  Node* c = content.Get();
  if (!c) return;
  UpdateBounds();
  // Unscaled time keeps scrolling independent of the game's time scale.
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({0, 0});
  Vector2 k = ViewToContentParent();
  if (!dragging_ && (offset != Vector2{0, 0} || velocity_ != Vector2{0, 0}) && dt > 0) {
    Vector2 position = c->rect.anchoredPosition;
    // Each axis is handled alone, so one can spring back while the other glides.
    for (int a = 0; a < 2; ++a) {
      float ka = a == 0 ? k.x : k.y;
      float off = Ax(offset, a) * ka;
      if (movementType == MovementType::Elastic && off != 0) {
        float speed = Ax(velocity_, a);
        float current = Ax(position, a);
        Ax(position, a) = SmoothDamp(current, current + off, speed, elasticity, dt);
        // Speeds below 1 unit per second count as stopped, so the movement comes to rest.
        if (std::fabs(speed) < 1) speed = 0;
        Ax(velocity_, a) = speed;
      } else if (inertia) {
        // The power makes the decay independent of the frame rate: at 0.135, a speed of 1000 is
        // 135 after one second, however many frames that took.
        Ax(velocity_, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(Ax(velocity_, a)) < 1) Ax(velocity_, a) = 0;
        Ax(position, a) += Ax(velocity_, a) * dt;
      } else {
        Ax(velocity_, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The glide may have passed an end in this step, so the planned move is checked and cut back
      // before it is applied.
      Vector2 moveView{(position.x - c->rect.anchoredPosition.x) / k.x, (position.y - c->rect.anchoredPosition.y) / k.y};
      Vector2 o = CalculateOffset(moveView);
      position += o * k;
    }
    SetContentAnchoredPosition(position);
    FrameLoop::KeepAwake(0.1f);
  }
  if (dragging_ && inertia && dt > 0) {
    // Must run before prevPosition_ is updated below. Blending in a tenth of a second's share per
    // frame smooths jitter, and holding the pointer still lets the velocity fade before the
    // release.
    Vector2 fresh = (c->rect.anchoredPosition - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
  }
  if (!havePrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      c->rect.anchoredPosition != prevPosition_) {
    // The first pass after enabling only records the values and raises nothing.
    if (havePrev_) onValueChanged.Raise(normalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->rect.anchoredPosition;
    havePrev_ = true;
  }
}

void ScrollView::OnEnable() {
  UiLayout::AddListener(this);
  layoutDirty_ = true;
  havePrev_ = false;
}

void ScrollView::OnDisable() {
  UiLayout::RemoveListener(this);
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollView::OnUiLayoutDone() {
  Node* c = content.Get();
  Node* v = Viewport();
  if (!v) return;
  Vector2 contentSize = c ? c->LocalSize() : Vector2{};
  Vector2 viewSize = v->LocalSize();
  size_t children = c ? c->childCount() : 0;
  // Position is not compared, so scrolling alone does not trigger OnLayoutComplete.
  if (!layoutDirty_ && contentSize == lastContentSize_ && viewSize == lastViewSize_ && children == lastChildCount_) return;
  layoutDirty_ = false;
  lastContentSize_ = contentSize;
  lastViewSize_ = viewSize;
  lastChildCount_ = children;
  // Runs before the hook so that subclasses see current bounds.
  UpdateBounds();
  OnLayoutComplete();
}

}  // namespace engine
