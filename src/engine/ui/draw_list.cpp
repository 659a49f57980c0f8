#include "engine/ui/draw_list.h"

#include "engine/renderer.h"

namespace engine {

void DrawList::Clear() {
  commands_.clear();
  keepAlive_.clear();
  clipped_ = false;
}

bool DrawList::Visible(Rect dst) const {
  if (dst.width == 0 || dst.height == 0) return false;
  // A negative size mirrors the picture; visibility is about the area covered.
  if (dst.width < 0) dst = {dst.x + dst.width, dst.y, -dst.width, dst.height};
  if (dst.height < 0) dst = {dst.x, dst.y + dst.height, dst.width, -dst.height};
  if (!clipped_) return true;
  Rect r = dst.Intersect(clip_);
  return r.width > 0 && r.height > 0;
}

void DrawList::Keep(const std::shared_ptr<const void>& p) {
  // Neighbouring commands often share a picture (a grid of cells).
  if (!keepAlive_.empty() && keepAlive_.back() == p) return;
  keepAlive_.push_back(p);
}

void DrawList::AddTexture(const TexturePtr& texture, Rect src, Rect dst, Color tint) {
  if (!texture || texture->Empty() || tint.a <= 0 || !Visible(dst)) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Texture;
  c.clipped = clipped_;
  c.clip = clipped_ ? clip_ : Rect();
  c.texture = texture.get();
  c.version = texture->Version();
  c.src = src;
  c.dst = dst;
  c.tint = tint;
  commands_.push_back(c);
  Keep(texture);
}

void DrawList::AddSprite(const SpritePtr& sprite, Rect dst, Color tint, float scale) {
  if (!sprite || !sprite->texture || sprite->texture->Empty() || tint.a <= 0 || !Visible(dst)) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Sprite;
  c.clipped = clipped_;
  c.clip = clipped_ ? clip_ : Rect();
  c.texture = sprite->texture.get();
  c.sprite = sprite.get();
  c.version = sprite->texture->Version();
  c.src = sprite->rect;
  c.border = {sprite->borderLeft, sprite->borderBottom, sprite->borderRight, sprite->borderTop};
  c.dst = dst;
  c.tint = tint;
  c.scale = scale;
  commands_.push_back(c);
  Keep(sprite);
}

void DrawList::AddFill(Rect dst, Color color) {
  if (color.a <= 0 || !Visible(dst)) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  c.clipped = clipped_;
  c.clip = clipped_ ? clip_ : Rect();
  c.dst = dst;
  c.tint = color;
  commands_.push_back(c);
}

void DrawList::AddPicture(const RenderTexturePtr& picture, uint64_t contentVersion, Rect src, Rect dst, Color tint) {
  if (!picture || picture->Empty() || tint.a <= 0 || !Visible(dst)) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Picture;
  c.clipped = clipped_;
  c.clip = clipped_ ? clip_ : Rect();
  c.picture = picture.get();
  c.version = contentVersion;
  c.src = src;
  c.dst = dst;
  c.tint = tint;
  commands_.push_back(c);
  Keep(picture);
}

void DrawList::Execute(Renderer& renderer) const {
  bool pushed = false;
  Rect current;
  for (const DrawCommand& c : commands_) {
    if (c.clipped != pushed || (c.clipped && !(c.clip == current))) {
      if (pushed) renderer.PopClip();
      pushed = c.clipped;
      current = c.clip;
      if (pushed) renderer.PushClip(c.clip);
    }
    switch (c.kind) {
      case DrawCommand::Kind::Texture: renderer.DrawTexture(*c.texture, c.src, c.dst, c.tint); break;
      case DrawCommand::Kind::Sprite: renderer.DrawSprite(*c.sprite, c.dst, c.tint, c.scale); break;
      case DrawCommand::Kind::Fill: renderer.FillRect(c.dst, c.tint); break;
      case DrawCommand::Kind::Picture:
        // The list only reads the picture; the renderer's interface takes it mutable.
        renderer.DrawRenderTexture(const_cast<RenderTexture&>(*c.picture), c.src, c.dst, c.tint);
        break;
    }
  }
  if (pushed) renderer.PopClip();
}

}  // namespace engine
