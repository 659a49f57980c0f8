#pragma once
// The root of a UI tree. A root canvas lays its node out over the whole
// screen in layout units of the reference resolution (1080 × 1920 portrait),
// scaled so the whole reference fits the screen: scaleFactor is the number
// of screen pixels per layout unit. Several root canvases draw in sortOrder
// (ties: the one enabled first draws first). A canvas below another one is a
// drawing layer: with overrideSorting it draws its subtree at its own
// sortOrder among the root canvases (raised above its siblings), otherwise it
// draws in place.
#include <vector>

#include "engine/math.h"
#include "engine/reference_screen.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Canvas : public UiBehaviour {
 public:
  enum class ScreenMatchMode {
    Expand,              // the whole reference fits; the longer side gets extra room
    Shrink,              // the reference covers the screen; part of it may be cut off
    MatchWidthOrHeight,  // blend between matching width (0) and height (1) by matchWidthOrHeight
  };

  Canvas() : UiBehaviour(Kind::Canvas) {}

  Vector2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;
  int sortOrder = 0;
  bool overrideSorting = false;  // nested canvases only

  // Screen pixels per layout unit (the root canvas's for a nested one).
  float scaleFactor() const;
  bool isRootCanvas() const;
  // The outermost canvas at or above this one.
  Canvas* rootCanvas();
  // Lays the root out for the current screen size. The UI walk and the
  // pointer dispatcher call it; game code may call it to read layout early.
  void Refresh();

  // Every enabled canvas, in enabling order.
  static const std::vector<Canvas*>& Enabled();
  // The nearest canvas at or above `node`, and its scale factor (1 without one).
  static Canvas* Of(const Node* node);
  static float ScaleFactorOf(const Node* node);
  // Drawable screen size in pixels (1080 × 1920 before a platform exists).
  static Vector2 ScreenSize();
  // Scale factor for a screen size under the given rules.
  static float ComputeScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1;
};

}  // namespace engine
