#pragma once
// A sprite (or a plain colour when there is none) filling the node's rect.
// Simple stretches the sprite; Sliced keeps its nine-slice border at its
// own size and stretches the middle; Filled shows a part of it along one
// axis (progress bars). A Simple image on a node with a negative scale is
// drawn mirrored (right-to-left arrows).
#include "engine/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  SpritePtr sprite;
  Type type = Type::Simple;
  // Simple and Filled: keep the sprite's aspect, fitted inside the rect at the pivot.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  // 0: fill from the left (bottom); 1: from the right (top).
  int fillOrigin = 0;
  // Sliced: scales the border (2 draws it twice as thick).
  float pixelsPerUnitMultiplier = 1;
  // Drawn this far inside the rect on every side, in the node's own units;
  // presses still land on the whole rect. Lets a node draw a smaller layer
  // under a full-size one without a child node of its own.
  float inset = 0;

  // Shows a whole texture (a sprite made for it).
  void SetTexture(TexturePtr texture);
  // Sizes the rect to the sprite's size in layout units.
  void SetNativeSize();

  Vector2 PreferredSize() const override;
  void Draw(DrawList& list, const UiItem& item) override;
};

}  // namespace engine
