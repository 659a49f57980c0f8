#pragma once
// Base of everything the UI draws: a colour, whether it takes pointer input,
// and a transition tint (buttons fade it between normal, pressed and
// disabled) multiplied over the colour. Fade groups above it multiply alpha.
#include "engine/math.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class DrawList;
struct UiItem;

class Graphic : public UiBehaviour {
 public:
  Graphic() : UiBehaviour(Kind::Graphic) {}

  Color color = Color::White();
  // Accepts pointer input: the pointer dispatcher hits this graphic's rect.
  bool raycastTarget = true;

  void SetAlpha(float alpha) { color.a = alpha; }
  float Alpha() const { return color.a; }

  // Fades the transition tint towards `target` over `duration` real seconds
  // (0: at once). Buttons and toggles use it; the colour itself is untouched.
  void CrossFadeColor(Color target, float duration);
  Color CrossFadeTint() const;
  bool CrossFading() const;

  // The colour to draw with, after the transition tint and the fade groups' alpha.
  Color FinalColor(float groupAlpha) const;

  // Appends this graphic's drawing for the layout the walk computed.
  virtual void Draw(DrawList& list, const UiItem& item) = 0;
  // Natural size in layout units, for layout groups and fitters; -1 where it has none.
  virtual Vector2 PreferredSize() const { return {-1, -1}; }

 private:
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  double fadeStart_ = 0;
  float fadeDuration_ = 0;
};

}  // namespace engine
