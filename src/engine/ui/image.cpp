/*
 * Turns an image's settings and its laid-out rect into at most one draw command. Draw takes the
 * final colour, shrinks the rect by the inset, fits it to the sprite's aspect if asked, and then
 * picks the command by image type. Without a sprite or its texture the rect becomes a plain fill,
 * whatever the type.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

void Image::SetTexture(TexturePtr texture) { sprite = texture ? Sprite::FromTexture(std::move(texture)) : nullptr; }

Vector2 Image::PreferredSize() const {
  if (!sprite) return {-1, -1};
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
  return {sprite->rect.width / ppu, sprite->rect.height / ppu};
}

void Image::SetNativeSize() {
  // Without a sprite PreferredSize gives -1 on both sides, which must not become the node's size.
  if (!sprite || !node()) return;
  auto& r = node()->rect;
  r.anchorMax = r.anchorMin;
  r.sizeDelta = PreferredSize();
}

namespace {
// The largest rect of the sprite's aspect inside `r`, placed by the pivot.
Rect FitAspect(Rect r, float aspect, Vector2 pivot) {
  if (aspect <= 0 || r.height <= 0) return r;
  float rectAspect = r.width / r.height;
  // The wider shape is bound by the width: aspect 2 in a 100 by 100 rect gives a height of 50, and
  // a pivot of 0.5 moves it by 25.
  if (aspect > rectAspect) {
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
  }
  float w = r.height * aspect;
  return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}
}  // namespace

void Image::Draw(DrawList& list, const UiItem& item) {
  Color c = FinalColor(item.alpha);
  if (c.a <= 0) return;
  Rect dst = item.worldRect;
  if (inset > 0) {
    // The absolute scale keeps the inset pointing inwards on a mirrored node, and the clamp below
    // keeps a large inset from turning the size negative.
    const float ix = inset * std::fabs(item.transform.scale.x), iy = inset * std::fabs(item.transform.scale.y);
    dst = {dst.x + ix, dst.y + iy, std::max(0.f, dst.width - 2 * ix), std::max(0.f, dst.height - 2 * iy)};
  }
  if (!sprite || !sprite->texture) {
    list.AddFill(dst, c);
    return;
  }
  Rect src = sprite->rect;
  if (preserveAspect && type != Type::Sliced && src.height > 0) dst = FitAspect(dst, src.width / src.height, item.pivot);

  switch (type) {
    case Type::Sliced: {
      float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
      float scale = std::fabs(item.transform.scale.x) / ppu * pixelsPerUnitMultiplier;
      if (sprite->HasBorder()) {
        list.AddSprite(sprite, dst, c, scale);
        return;
      }
      // A sliced sprite without a border has nothing to keep unstretched, so it is drawn whole.
      list.AddTexture(sprite->texture, src, dst, c);
      return;
    }
    case Type::Filled: {
      float f = math::Clamp01(fillAmount);
      if (f <= 0) return;
      if (fillMethod == FillMethod::Horizontal) {
        // The same share is cut from source and target, so the picture is cropped, not squeezed:
        // at 0.25, a 200 wide source on a 400 wide rect shows 50 on 100. Filling from the far end
        // then moves both by their cuts.
        float cutSrc = src.width * (1 - f), cutDst = dst.width * (1 - f);
        src.width -= cutSrc;
        dst.width -= cutDst;
        if (fillOrigin == 1) {
          src.x += cutSrc;
          dst.x += cutDst;
        }
      } else {
        float cutSrc = src.height * (1 - f), cutDst = dst.height * (1 - f);
        src.height -= cutSrc;
        dst.height -= cutDst;
        if (fillOrigin == 1) {
          src.y += cutSrc;
          dst.y += cutDst;
        }
      }
      list.AddTexture(sprite->texture, src, dst, c);
      return;
    }
    case Type::Simple:
      // Mirroring starts at the opposite edge with a negative size: x 10 and width 40 become x 50
      // and width -40, covering the same pixels.
      if (item.transform.scale.x < 0) dst = {dst.xMax(), dst.y, -dst.width, dst.height};
      if (item.transform.scale.y < 0) dst = {dst.x, dst.yMax(), dst.width, -dst.height};
      list.AddTexture(sprite->texture, src, dst, c);
      return;
  }
}

}  // namespace engine
