#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>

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

namespace {

bool HasArea(const Rect& r) { return r.width > 0 && r.height > 0; }

// The smallest rectangle holding both (an empty one holds nothing).
Rect Union(const Rect& a, const Rect& b) {
  if (!HasArea(a)) return b;
  if (!HasArea(b)) return a;
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

Rect WholePixels(Rect r) {
  // A pixel of margin: the renderer rounds edges to the nearest pixel.
  float x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
  return {x0, y0, std::ceil(r.xMax()) + 1 - x0, std::ceil(r.yMax()) + 1 - y0};
}

}  // namespace

Rect DrawCommand::Bounds() const {
  Rect r = dst;
  if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
  if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
  if (clipped) r = r.Intersect(clip);
  if (!HasArea(r)) return {};
  return WholePixels(r);
}

Rect DrawList::DamageSince(const DrawList& before) const {
  const std::vector<DrawCommand>& a = before.commands_;
  const std::vector<DrawCommand>& b = commands_;
  const size_t n = a.size(), m = b.size();
  size_t head = 0;
  while (head < n && head < m && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) ++tail;
  Rect damage;
  if (n == m) {
    // Same length: a command differs from the one at its place or not at all
    // (one changed square touches only its own pixels).
    for (size_t i = head; i < n - tail; ++i)
      if (!(a[i] == b[i])) damage = Union(Union(damage, a[i].Bounds()), b[i].Bounds());
  } else {
    for (size_t i = head; i < n - tail; ++i) damage = Union(damage, a[i].Bounds());
    for (size_t i = head; i < m - tail; ++i) damage = Union(damage, b[i].Bounds());
  }
  return damage;
}

void DrawList::Execute(Renderer& renderer) const { Execute(renderer, Rect()); }

void DrawList::Execute(Renderer& renderer, Rect area) const {
  const bool partial = HasArea(area);
  bool pushed = false;
  Rect current;
  for (const DrawCommand& c : commands_) {
    if (partial && !HasArea(c.Bounds().Intersect(area))) continue;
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
