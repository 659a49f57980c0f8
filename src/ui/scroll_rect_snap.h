#pragma once
// A horizontal page view: the content's children are the pages
// ("elements"). When a drag ends the row glides until the nearest page sits
// at the view's centre; a quick flick moves one page on even after a short
// drag. Keeps the index of the current page, raises events on each change,
// and hides the "previous" / "next" controls at the ends.
//
// Positions compared here are world positions of the nodes' pivots, so the
// pages and the viewport should share a pivot convention (centred pivots).
#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/scroll_view.h"
#include "helpers/easing_function_v3.h"

class ChildrenListener;

class ScrollRectSnap : public engine::ScrollView {
 public:
  // Seconds of the glide.
  float snapTime = 0.15f;
  // Horizontal flick speed (screen pixels per second) from which a release moves one page.
  float snapVelocityThreshold = 50;
  // Hidden while the first page is current (the "previous" controls).
  std::vector<engine::Ref<engine::Node>> elementsToHideOnMin;
  // Hidden while the last page is current (the "next" controls).
  std::vector<engine::Ref<engine::Node>> elementsToHideOnMax;
  // Reports changes of the content's children; one is added to the content when none is set.
  engine::Ref<ChildrenListener> contentChildrenListener;
  EasingFunctionV3::Ease easeType = EasingFunctionV3::Ease::Linear;

  engine::Event<> onSnap;
  engine::Event<> onLeft, onMiddle, onRight, onNone;
  engine::Event<int32_t> onValueChange;
  engine::Event<> onChangeContentChildren;
  engine::RoutineHandle snapRoutine;

  int32_t currentElement() const { return _currentElement; }
  // A negative value is refused (logged); anything else snaps there with a glide.
  void SetCurrentElement(int32_t value);

  // Makes `index` current and brings it to the centre. An index past the last
  // element is an error: logged "index outside of the bounds", false, nothing changes.
  bool SnapToElement(int32_t index, bool smoothTransition = true);
  // Clamped to the elements.
  void GoToElement(int32_t i);
  void NextElement();
  void PreviousElement();
  // The element nearest to the view's centre (the first one on ties) and the
  // viewport's position minus its position. False when there are no elements.
  bool GetCloserElement(int32_t elementsCount, int32_t& closerIndex, engine::Vector2& closerDirection) const;
  void UpdateElementsVisibility();
  void OnSnap();
  void OnChangeContentChildren();

  // The pages: the content's children that are not on their way out.
  int32_t ElementCount() const;
  engine::Node* Element(int32_t index) const;
  bool IsGliding() const { return snapRoutine.Running(); }

  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;
  void OnLayoutComplete() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine Glide(engine::Vector2 target);
  // The content's anchored position that puts `element` at the viewport's pivot.
  engine::Vector2 TargetFor(engine::Node* element) const;
  void ListenToContent();
  static void SetShown(const std::vector<engine::Ref<engine::Node>>& nodes, bool shown);

  int32_t _currentElement = 0;
  engine::Ref<ChildrenListener> listening_;
  engine::EventToken listenerToken_ = 0;
  bool inLayout_ = false;
  bool glideEnded_ = false;
};
