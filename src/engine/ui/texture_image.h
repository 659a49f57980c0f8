#pragma once
// A texture shown whole or in part (uvRect, in 0..1 texture coordinates,
// origin bottom left): level pictures, gallery backgrounds, or an off-screen
// picture a Camera draws (particle effects).
#include "engine/render_texture.h"
#include "engine/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class TextureImage : public Graphic {
 public:
  TexturePtr texture;
  // Shown instead of `texture` when set.
  RenderTexturePtr renderTexture;
  Rect uvRect{0, 0, 1, 1};

  Vector2 PreferredSize() const override;
  void Draw(DrawList& list, const UiItem& item) override;
};

}  // namespace engine
