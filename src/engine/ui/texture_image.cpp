/*
 * Turns a texture, or the off-screen picture that replaces it, into a single draw command cut to
 * uvRect.
 */
#include "engine/ui/texture_image.h"

#include "engine/ui/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

Vector2 TextureImage::PreferredSize() const {
  if (renderTexture) return {renderTexture->width() * uvRect.width, renderTexture->height() * uvRect.height};
  // Negative means no preference; UiLayout::PreferredSizeOf then falls back to the node's current
  // size unless something else sets one.
  if (!texture) return {-1, -1};
  return {texture->width() * uvRect.width, texture->height() * uvRect.height};
}

void TextureImage::Draw(DrawList& list, const UiItem& item) {
  Color c = FinalColor(item.alpha);
  if (renderTexture) {
    float w = static_cast<float>(renderTexture->width()), h = static_cast<float>(renderTexture->height());
    Rect src{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    // The version lets a picture that was drawn anew count as a change, though its pointer and
    // rectangles stay the same.
    list.AddPicture(renderTexture, Camera::ContentVersion(renderTexture.get()), src, item.MirroredWorldRect(), c);
    return;
  }
  if (!texture || texture->Empty()) return;
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // uvRect becomes texture pixels: x 0.5 in a texture 256 wide starts at 128.
  Rect src{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
  list.AddTexture(texture, src, item.MirroredWorldRect(), c);
}

}  // namespace engine
