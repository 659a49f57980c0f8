#pragma once
// A tab button that lights up while its screen is shown: tints its graphics
// with activeColor while the screen's node is active, defaultColor otherwise.
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "ui/canvas_transition_animator.h"

class CanvasTransitionTabElement : public engine::Component {
 public:
  engine::Ref<CanvasTransitionAnimator> canvasAnimator;
  engine::Color activeColor = engine::Color::White();
  engine::Color defaultColor = engine::Color::White();
  // Empty: nothing is painted.
  std::vector<engine::Ref<engine::Graphic>> targetGraphics;

  void OnCanvasEnabled() { Paint(activeColor); }
  void OnCanvasDisabled() { Paint(defaultColor); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Paint(engine::Color color);
  engine::Ref<CanvasTransitionAnimator> listened_;
  engine::EventToken enableToken_ = 0;
  engine::EventToken disableToken_ = 0;
};
