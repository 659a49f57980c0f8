#pragma once
// A draggable view onto a larger content node: the content (usually a
// child of the viewport) moves with the pointer, keeps gliding with inertia
// after the release, and springs back when pulled past an end (Elastic) or
// stops at the ends (Clamped). Velocity and positions are in the content's
// parent's layout units.
//
// Subclasses extend the drag hooks (call the base to keep scrolling) and
// OnLayoutComplete, which runs after the UI layout step whenever the view was
// enabled or the content or viewport changed size or children.
#include "engine/event.h"
#include "engine/input/pointer_input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/pointer_events.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ILayoutListener {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<Node> content;
  // The visible window; the view's own node when empty.
  Ref<Node> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds-ish stiffness of the spring back from an end.
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the velocity left after one second.
  float decelerationRate = 0.135f;
  // With the normalized position, whenever the content moved.
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool IsDragging() const { return dragging_; }

  // 0 at the left/bottom end, 1 at the right/top end.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

  // Moves the content, on the axes this view scrolls.
  void SetContentAnchoredPosition(Vector2 position);

  void OnInitializePotentialDrag(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  virtual void OnLayoutComplete() {}

  // Viewport and content rectangles in the viewport's layout units (relative
  // to its pivot); the content is widened to the viewport where smaller.
  Rect ViewBounds() const { return viewBounds_; }
  Rect ContentBounds() const { return contentBounds_; }
  // Offset (viewport units) that would bring the content back within bounds
  // after moving it by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  void UpdateBounds();

  static float RubberDelta(float overStretching, float viewSize);
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnUiLayoutDone() final;

  Node* Viewport() const;
  // Viewport units to the content's parent's units.
  Vector2 ViewToContentParent() const;

 private:
  void SetNormalizedAxis(float value, int axis);
  bool ScreenToView(Vector2 screen, Vector2& local) const;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Rect viewBounds_, contentBounds_;
  Vector2 prevPosition_;
  Rect prevViewBounds_, prevContentBounds_;
  bool havePrev_ = false;
  bool layoutDirty_ = true;
  Vector2 lastContentSize_{-1, -1}, lastViewSize_{-1, -1};
  size_t lastChildCount_ = 0;
};

}  // namespace engine
