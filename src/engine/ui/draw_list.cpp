#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_map>

#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

void DrawList::Clear() {
  commands_.clear();
  hiddenKnown_ = false;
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
  DrawCommand c = Command(DrawCommand::Kind::Texture);
  c.texture = texture.get();
  c.version = texture->Version();
  c.src = src;
  c.dst = dst;
  c.tint = tint;
  Append(c);
  Keep(texture);
}

void DrawList::AddSprite(const SpritePtr& sprite, Rect dst, Color tint, float scale) {
  if (!sprite || !sprite->texture || sprite->texture->Empty() || tint.a <= 0 || !Visible(dst)) return;
  DrawCommand c = Command(DrawCommand::Kind::Sprite);
  c.texture = sprite->texture.get();
  c.sprite = sprite.get();
  c.version = sprite->texture->Version();
  c.src = sprite->rect;
  c.border = {sprite->borderLeft, sprite->borderBottom, sprite->borderRight, sprite->borderTop};
  c.dst = dst;
  c.tint = tint;
  c.scale = scale;
  Append(c);
  Keep(sprite);
}

void DrawList::AddFill(Rect dst, Color color) {
  if (color.a <= 0 || !Visible(dst)) return;
  DrawCommand c = Command(DrawCommand::Kind::Fill);
  c.dst = dst;
  c.tint = color;
  Append(c);
}

void DrawList::AddPicture(const RenderTexturePtr& picture, uint64_t contentVersion, Rect src, Rect dst, Color tint) {
  if (!picture || picture->Empty() || tint.a <= 0 || !Visible(dst)) return;
  DrawCommand c = Command(DrawCommand::Kind::Picture);
  c.picture = picture.get();
  c.version = contentVersion;
  c.src = src;
  c.dst = dst;
  c.tint = tint;
  Append(c);
  Keep(picture);
}

void DrawList::AddLayer(uint64_t layer, Rect src, Rect dst, float alpha) {
  if (alpha <= 0 || !Visible(dst)) return;
  DrawCommand c = Command(DrawCommand::Kind::Layer);
  c.version = layer;
  c.src = src;
  c.dst = dst;
  c.tint = Color(1, 1, 1, alpha);
  Append(c);
}

namespace {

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
  if (!r.HasArea()) return {};
  return WholePixels(r);
}

namespace {

float Area(const Rect& r) { return r.HasArea() ? r.width * r.height : 0; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// A picture drawn the same way whose pixels changed only in part: the screen
// pixels those can reach (widened by what a scaled draw samples around a
// pixel). False when that is not known.
bool PartlyChangedPicture(const DrawCommand& before, const DrawCommand& now, Rect& damage) {
  if (now.kind != DrawCommand::Kind::Texture || before.kind != now.kind || before.texture != now.texture ||
      before.version == now.version || !(before.src == now.src) || !(before.dst == now.dst) ||
      !(before.tint == now.tint) || before.clipped != now.clipped || !(before.clip == now.clip))
    return false;
  Rect texels;
  if (!now.texture->ChangedSince(before.version, texels)) return false;
  if (!texels.HasArea()) {
    damage = Rect();
    return true;
  }
  // (A mirrored draw counts whole.)
  if (now.dst.width <= 0 || now.dst.height <= 0 || now.src.width <= 0 || now.src.height <= 0) return false;
  const float sx = now.dst.width / now.src.width, sy = now.dst.height / now.src.height;
  // A smoothed copy mixes a texel's neighbours into a pixel, a shrunk one more.
  const float mx = std::ceil(std::max(1.f, 1 / sx)), my = std::ceil(std::max(1.f, 1 / sy));
  const Rect reach(texels.x - mx, texels.y - my, texels.width + 2 * mx, texels.height + 2 * my);
  const Rect screen(now.dst.x + (reach.x - now.src.x) * sx, now.dst.y + (reach.y - now.src.y) * sy,
                    reach.width * sx, reach.height * sy);
  damage = screen.Intersect(now.Bounds());
  if (damage.HasArea()) damage = WholePixels(damage);
  return true;
}

// What differs between the lists, command by command: equal commands are
// matched in order (a command put in or taken out shifts the rest), the
// others count where they draw.
std::vector<Rect> Differences(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
  constexpr size_t LOOK_AHEAD = 16;
  std::vector<Rect> out;
  auto add = [&](const Rect& r) {
    if (r.HasArea()) out.push_back(r);
  };
  const size_t n = a.size(), m = b.size();
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (a[i] == b[j]) {
      ++i, ++j;
      continue;
    }
    Rect part;
    if (PartlyChangedPicture(a[i], b[j], part)) {
      add(part);
      ++i, ++j;
      continue;
    }
    size_t skipA = 0, skipB = 0;
    for (size_t d = 1; d <= LOOK_AHEAD && !skipA && !skipB; ++d) {
      if (j + d < m && a[i] == b[j + d]) skipB = d;
      else if (i + d < n && a[i + d] == b[j]) skipA = d;
    }
    if (!skipA && !skipB) skipA = skipB = 1;  // one command became another
    for (size_t k = 0; k < skipA; ++k) add(a[i + k].Bounds());
    for (size_t k = 0; k < skipB; ++k) add(b[j + k].Bounds());
    i += skipA;
    j += skipB;
  }
  for (; i < n; ++i) add(a[i].Bounds());
  for (; j < m; ++j) add(b[j].Bounds());
  return out;
}

}  // namespace

std::vector<Rect> DrawList::DamageAreasSince(const DrawList& before, size_t maxAreas) const {
  std::vector<Rect> areas = Differences(before.commands_, commands_);
  // Beyond a few dozen the screen is mostly changing anyway: one rectangle.
  constexpr size_t MANY = 48;
  if (areas.size() > MANY || maxAreas <= 1) {
    Rect all;
    for (const Rect& r : areas) all = all.Union(r);
    areas.assign(1, all);
    if (!all.HasArea()) areas.clear();
    return areas;
  }
  // Overlapping rectangles, or two whose box costs no more than they do, become one.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t p = 0; p < areas.size() && !merged; ++p)
      for (size_t q = p + 1; q < areas.size() && !merged; ++q) {
        const Rect u = areas[p].Union(areas[q]);
        if (Overlap(areas[p], areas[q]) || Area(u) <= Area(areas[p]) + Area(areas[q])) {
          areas[p] = u;
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(q));
          merged = true;
        }
      }
    // Too many: the two whose box adds the least, which may overlap others again.
    if (!merged && areas.size() > maxAreas) {
      size_t bp = 0, bq = 1;
      float best = std::numeric_limits<float>::infinity();
      for (size_t p = 0; p < areas.size(); ++p)
        for (size_t q = p + 1; q < areas.size(); ++q) {
          const float extra = Area(areas[p].Union(areas[q])) - Area(areas[p]) - Area(areas[q]);
          if (extra < best) best = extra, bp = p, bq = q;
        }
      areas[bp] = areas[bp].Union(areas[bq]);
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bq));
      merged = true;
    }
  }
  return areas;
}

Rect DrawList::DamageSince(const DrawList& before) const {
  Rect damage;
  for (const Rect& r : DamageAreasSince(before)) damage = damage.Union(r);
  return damage;
}

namespace {

// Whether every pixel of `src` (texture pixels, origin bottom left) is opaque.
// Remembered by picture and version: a screen's paper is asked every frame.
bool OpaqueSource(const Texture& texture, Rect src) {
  struct Known {
    uint64_t version;
    Rect src;
    bool opaque;
  };
  static std::unordered_map<const Texture*, Known> known;
  auto it = known.find(&texture);
  if (it != known.end() && it->second.version == texture.Version() && it->second.src == src) return it->second.opaque;
  const int x0 = static_cast<int>(std::floor(src.x)), y0 = static_cast<int>(std::floor(src.y));
  const int x1 = static_cast<int>(std::ceil(src.xMax())), y1 = static_cast<int>(std::ceil(src.yMax()));
  bool opaque = x0 >= 0 && y0 >= 0 && x1 <= texture.width() && y1 <= texture.height() && x1 > x0 && y1 > y0;
  if (opaque) {
    const std::vector<Color32>& pixels = texture.Pixels32();
    for (int y = y0; y < y1 && opaque; ++y)
      for (int x = x0; x < x1; ++x)
        if (pixels[static_cast<size_t>(y) * texture.width() + x].a != 255) {
          opaque = false;
          break;
        }
  }
  if (known.size() > 256) known.clear();
  known[&texture] = {texture.Version(), src, opaque};
  return opaque;
}

// Big enough to hide something worth skipping, and small enough to check.
constexpr float MIN_COVER_PIXELS = 64 * 64;
constexpr size_t MAX_COVER_CHECK_PIXELS = 512 * 512;

// The whole screen pixels a command paints over with opaque pixels (an
// opaque picture drawn at full alpha); empty when it may let anything show
// through. Edges round to the nearest pixel as the renderer rounds them, so
// one pixel in from each side is certain.
Rect OpaqueCover(const DrawCommand& c) {
  if (c.kind != DrawCommand::Kind::Texture || !c.texture || c.tint.a < 1.f) return {};
  Rect r = c.dst;
  if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
  if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
  if (c.clipped) r = r.Intersect(c.clip);
  if (r.width * r.height < MIN_COVER_PIXELS) return {};
  if (std::abs(c.src.width * c.src.height) > MAX_COVER_CHECK_PIXELS || !OpaqueSource(*c.texture, c.src)) return {};
  const float x0 = std::ceil(r.x) + 1, y0 = std::ceil(r.y) + 1;
  const float x1 = std::floor(r.xMax()) - 1, y1 = std::floor(r.yMax()) - 1;
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

}  // namespace

void DrawList::Execute(Renderer& renderer) const { Execute(renderer, Rect()); }

std::vector<bool> DrawList::HiddenCommands() const {
  // From the top down: a command wholly under an opaque one drawn after it
  // cannot change a pixel (a screen's paper over the game below it).
  std::vector<bool> hidden(commands_.size(), false);
  constexpr size_t MAX_COVERS = 4;
  Rect covers[MAX_COVERS];
  size_t count = 0;
  for (size_t i = commands_.size(); i-- > 0;) {
    const DrawCommand& c = commands_[i];
    if (count > 0) {
      const Rect bounds = c.Bounds();
      for (size_t k = 0; k < count; ++k)
        if (!bounds.HasArea() || Inside(bounds, covers[k])) {
          hidden[i] = true;
          break;
        }
      if (hidden[i]) continue;
    }
    if (count < MAX_COVERS)
      if (Rect cover = OpaqueCover(c); cover.HasArea()) covers[count++] = cover;
  }
  return hidden;
}

void DrawList::Execute(Renderer& renderer, Rect area) const {
  const bool partial = area.HasArea();
  bool pushed = false;
  Rect current;
  // Worked out once per list: a partial frame executes it once per area.
  if (!hiddenKnown_) {
    hidden_ = HiddenCommands();
    hiddenKnown_ = true;
  }
  const std::vector<bool>& hidden = hidden_;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const DrawCommand& c = commands_[i];
    if (hidden[i] || (partial && !c.Bounds().Intersect(area).HasArea())) continue;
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
      case DrawCommand::Kind::Layer: renderer.DrawLayer(c.version, c.src, c.dst, c.tint.a); break;
    }
  }
  if (pushed) renderer.PopClip();
}

}  // namespace engine
