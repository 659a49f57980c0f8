/*
 * Draws small pictures pixel by pixel from signed distance functions and returns them as sprites.
 * A shape gives the distance from a point to its edge, Coverage turns that distance into alpha
 * with a soft edge one pixel wide, and Finish applies the texture and wraps it. The hand layers
 * filled and outlined shapes through Over, while the icons keep the strongest stroke at each
 * pixel, in white. The hand and the rounded outline are cached by their arguments; the icons are
 * drawn anew at each call, so callers should keep them.
 */
#include "scenes/tutorial_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scenes/game_ui_kit.h"

namespace tutorial_art {

namespace {

using engine::Color;
using engine::Vector2;

// Signed distances in pixels: negative inside.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
  // Finds the nearest point of the segment by projecting p onto it and clamping to its ends, then
  // takes `r` off the distance. `len` is the squared length; when both ends coincide it is 0, `h`
  // stays 0 and the shape is a circle.
  const Vector2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
  const float len = ba.x * ba.x + ba.y * ba.y;
  const float h = len > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len, 0.f, 1.f) : 0.f;
  const float dx = pa.x - ba.x * h, dy = pa.y - ba.y * h;
  return std::sqrt(dx * dx + dy * dy) - r;
}

// Measures from the box shrunk by `r`, then takes `r` off to round the corners. With half 3 and r
// 1.2, a point 3 right of the centre has qx = 1.2 and qy = -1.8, giving 1.2 + 0 - 1.2 = 0, on the
// edge; the centre gives -1.8 - 1.2 = -3.
float Box(Vector2 p, Vector2 centre, Vector2 half, float r) {
  const float qx = std::abs(p.x - centre.x) - half.x + r, qy = std::abs(p.y - centre.y) - half.y + r;
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Expects pixels: half a pixel inside gives 1, the edge itself 0.5, half a pixel outside 0.
// Distances in other units must be scaled first.
float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

Color Over(Color under, Color top) {
  // Colours are not premultiplied, so the weighted sum is divided by the resulting alpha; the test
  // below keeps that from being a division by zero.
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return Color::Clear();
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

engine::SpritePtr Finish(const std::shared_ptr<engine::Texture>& texture) {
  texture->Apply();
  return engine::Sprite::FromTexture(texture);
}

// A picture `pixels` square from a distance function in 0..1 units (y up),
// each shape filled and outlined in turn, back to front.
using Shape = std::function<float(Vector2)>;

std::shared_ptr<engine::Texture> Stroked(int pixels, const std::vector<Shape>& shapes, Color fill, Color stroke,
                                         float strokeUnits, bool shadow) {
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, Color::Clear());
  const float unit = static_cast<float>(pixels);
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / unit, (static_cast<float>(y) + 0.5f) / unit};
      Color c = Color::Clear();
      if (shadow) {
        // Raised: a soft shade a little below the shape.
        float d = 1e9f;
        // Looking 0.03 higher, with y up, moves the shade 0.03 down. The nearest shape wins, so
        // overlapping shapes cast one shade, not several.
        for (const Shape& s : shapes) d = std::min(d, s({p.x, p.y + 0.03f}));
        // The shade fades over 0.05 of the picture, from full at 0.025 inside the edge to none at
        // 0.025 outside.
        const float soft = std::clamp(0.5f - d * unit / (0.05f * unit), 0.f, 1.f);
        c = Over(c, Color::Hex(0x46341E).WithAlpha(0.16f * soft));
      }
      for (const Shape& s : shapes) {
        const float d = s(p) * unit;
        const float inside = Coverage(d);
        if (inside <= 0) continue;
        const float ring = Coverage(d + strokeUnits * unit);  // inside by more than the stroke
        // The stroke colour covers the whole shape and the fill then covers its inner part, which
        // leaves the outline. Shapes later in the list hide the outlines of earlier ones where
        // they overlap.
        c = Over(c, stroke.WithAlpha(stroke.a * inside));
        c = Over(c, fill.WithAlpha(fill.a * ring));
      }
      texture->SetPixel(x, y, c);
    }
  }
  return texture;
}

}  // namespace

engine::SpritePtr PointingHand(int pixels) {
  // Drawn once per size: every stage's hand shares the picture.
  static std::map<int, engine::SpritePtr> drawn;
  if (auto it = drawn.find(pixels); it != drawn.end()) return it->second;
  const float r = 0.075f;
  // The order is the drawing order. The pointing finger's top is at 0.83 + 0.075 = 0.905, close to
  // HAND_TIP in the header, so change the two together.
  std::vector<Shape> shapes = {
      // Folded fingers behind the palm, right of the pointing one.
      [=](Vector2 p) { return Capsule(p, {0.72f, 0.40f}, {0.72f, 0.52f}, r); },
      [=](Vector2 p) { return Capsule(p, {0.575f, 0.42f}, {0.575f, 0.58f}, r); },
      // The thumb, to the left.
      [=](Vector2 p) { return Capsule(p, {0.36f, 0.32f}, {0.20f, 0.46f}, r); },
      // The palm.
      [](Vector2 p) { return Box(p, {0.56f, 0.27f}, {0.23f, 0.20f}, 0.15f); },
      // The pointing finger, in front.
      [=](Vector2 p) { return Capsule(p, {0.42f, 0.30f}, {0.42f, 0.83f}, r); },
  };
  auto texture = Stroked(pixels, shapes, game_ui::palette::SURFACE, game_ui::palette::INK, 0.045f, true);
  texture->name = "PointingHand";
  return drawn[pixels] = Finish(texture);
}

engine::SpritePtr RoundedOutline(float radius, float thickness) {
  // Keys are compared as exact floats, so even a tiny difference in radius draws and keeps another
  // sprite.
  static std::map<std::pair<float, float>, engine::SpritePtr> drawn;
  if (auto it = drawn.find({radius, thickness}); it != drawn.end()) return it->second;
  const int r = std::max(1, static_cast<int>(std::ceil(radius)));
  // Two corners and 2 pixels between them to stretch: a radius of 12.5 gives r = 13 and a size of
  // 28.
  const int size = 2 * r + 2;
  auto texture = std::make_shared<engine::Texture>(size, size, Color::Clear());
  texture->name = "RoundedOutline";
  const float half = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = Box(p, {half, half}, {half, half}, radius);
      // Inside the outer edge but not deeper than the stroke. With thickness 3, d = -1.5 gives 1 *
      // (1 - 0) = 1, and d = -5 gives 1 * (1 - 1) = 0.
      const float a = Coverage(d) * (1 - Coverage(d + thickness));
      texture->SetPixel(x, y, Color::White().WithAlpha(a));
    }
  engine::SpritePtr sprite = Finish(texture);
  // The borders cover the rounded corners, so stretching leaves their shape alone.
  sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = static_cast<float>(r);
  return drawn[{radius, thickness}] = sprite;
}

namespace {

// An outline icon: the shapes' edges as 2-unit strokes on a 24-unit grid.
engine::SpritePtr OutlineIcon(int pixels, const std::vector<Shape>& shapes, const char* name) {
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, Color::Clear());
  texture->name = name;
  const float unit = static_cast<float>(pixels);
  const float half = unit / 24.f;  // half of a 2-unit stroke
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) / unit * 24.f, (static_cast<float>(y) + 0.5f) / unit * 24.f};
      float a = 0;
      // The absolute value measures from the edge on both sides, so only the outline is drawn. At
      // 48 pixels a unit is 2 pixels and `half` is 2, so the stroke is 4 pixels wide. Taking the
      // maximum keeps crossing strokes from adding up.
      for (const Shape& s : shapes) a = std::max(a, Coverage((std::abs(s(p)) * unit / 24.f) - half));
      texture->SetPixel(x, y, Color::White().WithAlpha(a));
    }
  return Finish(texture);
}

}  // namespace

engine::SpritePtr GridIcon(int pixels) {
  std::vector<Shape> shapes;
  // The squares span 5 to 11 and 13 to 19 on both axes, even about the centre at 12.
  for (Vector2 c : {Vector2{8, 8}, Vector2{16, 8}, Vector2{8, 16}, Vector2{16, 16}})
    shapes.push_back([c](Vector2 p) { return Box(p, c, {3, 3}, 1.2f); });
  return OutlineIcon(pixels, shapes, "GridIcon");
}

engine::SpritePtr SparkleIcon(int pixels) {
  // A four-pointed star: four thin lobes round the centre, and a small plus.
  auto star = [](Vector2 p) {
    // The tips lie 7.5 units from the centre, at 3 and 18, while on the diagonals the curve comes
    // in to 1.875 on each axis. The result is zero on the curve and negative inside, but only
    // roughly a distance.
    const float x = std::abs(p.x - 10.5f), y = std::abs(p.y - 10.5f);
    // Concave diamond: |x|^0.5 + |y|^0.5 = 7^0.5.
    return (std::sqrt(x) + std::sqrt(y) - std::sqrt(7.5f)) * 2.2f;
  };
  // With radius 0 a capsule is just the distance to a line, so the icon's stroke alone gives it
  // width.
  auto plusH = [](Vector2 p) { return Capsule(p, {16.5f, 18.5f}, {20.5f, 18.5f}, 0.f); };
  auto plusV = [](Vector2 p) { return Capsule(p, {18.5f, 16.5f}, {18.5f, 20.5f}, 0.f); };
  return OutlineIcon(pixels, {star, plusH, plusV}, "SparkleIcon");
}

engine::SpritePtr MedalIcon(int pixels) {
  auto disc = [](Vector2 p) {
    const float dx = p.x - 12, dy = p.y - 9;
    return std::sqrt(dx * dx + dy * dy) - 5.f;
  };
  // The ribbon's sides start just outside the disc, about 5.4 from its centre against a radius of
  // 5, so the strokes join. They spread upwards to y = 21, where `top` closes them.
  auto left = [](Vector2 p) { return Capsule(p, {9.5f, 13.8f}, {7.f, 21.f}, 0.f); };
  auto right = [](Vector2 p) { return Capsule(p, {14.5f, 13.8f}, {17.f, 21.f}, 0.f); };
  auto top = [](Vector2 p) { return Capsule(p, {7.f, 21.f}, {17.f, 21.f}, 0.f); };
  return OutlineIcon(pixels, {disc, left, right, top}, "MedalIcon");
}

}  // namespace tutorial_art
