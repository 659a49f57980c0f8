#pragma once
// A row of page dots kept in step with a page view: one dot per page, the
// current one tinted, each a button that jumps to its page. The dots are
// made from a template under this component's node (a layout group there
// lines them up).
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/template.h"
#include "ui/scroll_rect_snap_dot.h"

class ScrollRectSnap;

class ScrollRectSnapPageDots : public engine::Component {
 public:
  engine::Ref<ScrollRectSnap> scrollRectSnap;
  engine::Template<ScrollRectSnapDot> dotPrefab;
  engine::Color defaultDotColor = engine::Color::Hex(0xB8B0A4);
  engine::Color selectedDotColor = engine::Color::Hex(0x272838);
  std::vector<engine::Ref<ScrollRectSnapDot>> dots;
  int32_t selectedDot = -1;

  // As many dots as pages: new ones at the end, surplus ones taken from the front.
  void SetDotsQuantity();
  void SetCurrentDot(int32_t position);
  void SetDotSelected(ScrollRectSnapDot* dot, bool selected) const;
  void SetDotsClickFunction();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Subscribe();
  void Unsubscribe();
  engine::Ref<ScrollRectSnap> subscribedTo_;
  engine::EventToken valueToken_ = 0, childrenToken_ = 0;
};
