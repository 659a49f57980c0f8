#include "scenes/board_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace board_art {

namespace {

using engine::Color;

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

// Signed distance to a rounded box centred at (cx, cy) with half sizes hx, hy.
float RoundedBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(px - cx) - (hx - r);
  const float qy = std::fabs(py - cy) - (hy - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float Segment(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float wx = px - ax, wy = py - ay;
  const float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  const float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Straight-alpha "over" of one colour on another.
Color Over(Color below, Color above) {
  const float a = above.a + below.a * (1 - above.a);
  if (a <= 0) return {above.r, above.g, above.b, 0};
  auto mix = [&](float cb, float ca) { return (ca * above.a + cb * below.a * (1 - above.a)) / a; };
  return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), a};
}

engine::SpritePtr Finish(const engine::TexturePtr& texture) {
  texture->filterMode = engine::FilterMode::Bilinear;
  texture->Apply();
  return engine::Sprite::FromTexture(texture);
}

// Distance from `p` to the nearest inner cell boundary along one axis, and
// whether that boundary is a five-cell rule.
void NearestBoundary(float p, float cell, int cells, float& distance, bool& rule) {
  distance = 1e9f;
  rule = false;
  const int i = static_cast<int>(std::lround(p / cell));
  for (int k = std::max(1, i - 1); k <= std::min(cells - 1, i + 1); ++k) {
    const float d = std::fabs(p - static_cast<float>(k) * cell);
    if (d < distance) {
      distance = d;
      rule = k % 5 == 0;
    }
  }
}

}  // namespace

engine::SpritePtr GridPicture(int cells, int pixels) {
  cells = std::max(1, cells);
  pixels = std::max(cells, pixels);
  constexpr float RADIUS = 16, BORDER = 4, LINE = 2, RULE = 4;
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, Color{1, 1, 1, 0});
  texture->name = "Grid" + std::to_string(cells);
  const float size = static_cast<float>(pixels);
  const float half = size / 2;
  const float cell = size / static_cast<float>(cells);
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float edge = RoundedBox(px, py, half, half, half, half, RADIUS);
      const float inside = Coverage(edge);
      if (inside <= 0) continue;
      Color c{1, 1, 1, 0};
      for (int axis = 0; axis < 2; ++axis) {
        float d;
        bool rule;
        NearestBoundary(axis == 0 ? px : py, cell, cells, d, rule);
        const float cover = Coverage(d - (rule ? RULE : LINE) / 2);
        if (cover > 0) c = Over(c, (rule ? board_palette::RULE : board_palette::LINE).WithAlpha(cover));
      }
      const float border = inside - Coverage(edge + BORDER);
      if (border > 0) c = Over(c, board_palette::RULE.WithAlpha(border));
      c.a *= inside;
      texture->SetPixel(x, y, c);
    }
  }
  return Finish(texture);
}

engine::SpritePtr GridPictureOnUse(int cells, int pixels) {
  cells = std::max(1, cells);
  pixels = std::max(cells, pixels);
  auto texture = engine::Texture::OnFirstUse(
      pixels, pixels, [cells, pixels] { return GridPicture(cells, pixels)->texture->Pixels32(); });
  texture->name = "Grid" + std::to_string(cells);
  return Finish(texture);
}

engine::SpritePtr SquareMark(int pixels) {
  pixels = std::max(4, pixels);
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, Color{1, 1, 1, 0});
  texture->name = "SquareMark";
  const float s = static_cast<float>(pixels);
  const float half = s / 2;
  const float inset = 0.06f * s;
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      const float d = RoundedBox(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, half, half, half - inset,
                                 half - inset, 0.1f * s);
      texture->SetPixel(x, y, Color{1, 1, 1, Coverage(d)});
    }
  return Finish(texture);
}

engine::SpritePtr CrossMark(int pixels) {
  pixels = std::max(4, pixels);
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, Color{1, 1, 1, 0});
  texture->name = "CrossMark";
  const float s = static_cast<float>(pixels);
  const float a = 0.31f * s, b = 0.69f * s;
  const float halfThickness = 0.0425f * s;
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d = std::min(Segment(px, py, a, a, b, b), Segment(px, py, a, b, b, a)) - halfThickness;
      texture->SetPixel(x, y, Color{1, 1, 1, Coverage(d)});
    }
  return Finish(texture);
}

namespace {

std::vector<engine::Color32> ClueBandPixels(int cells, bool rows, int width, int height, float radius) {
  std::vector<engine::Color32> pixels(static_cast<size_t>(width) * height, engine::Color32::From(Color{1, 1, 1, 0}));
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float cell = (rows ? h : w) / static_cast<float>(cells);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float cover = Coverage(RoundedBox(px, py, w / 2, h / 2, w / 2, h / 2, radius));
      if (cover <= 0) continue;
      // Rows count their blocks from the top line down, columns from the left.
      const float along = rows ? h - py : px;
      const int block = std::min(cells - 1, static_cast<int>(along / cell)) / 5;
      const Color c = block % 2 == 0 ? board_palette::SURFACE : board_palette::SURFACE_2;
      pixels[static_cast<size_t>(y) * width + x] = engine::Color32::From(c.WithAlpha(cover));
    }
  return pixels;
}

std::vector<engine::Color32> RoundedMaskPixels(int width, int height, float radius) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A board's masks come near a million pixels together, made on the frame
  // that first shows them: the distance is worked out only near the edges.
  // Further in than the radius and a pixel, every pixel is fully covered.
  std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                      engine::Color32::From(Color{1, 1, 1, 1}));
  // The box is symmetric about both centre lines, and a pixel and its
  // mirror image lie exactly as far from them (half-integers), so one
  // quarter is worked out and copied to the other three.
  const float innerX = w / 2 - radius - 1, innerY = h / 2 - radius - 1;
  const auto at = [&](int x, int y) -> engine::Color32& {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  };
  for (int y = 0; y < (height + 1) / 2; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const bool middleRow = std::fabs(py - h / 2) < innerY;
    for (int x = 0; x < (width + 1) / 2; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      if (middleRow && std::fabs(px - w / 2) < innerX) continue;
      const float d = RoundedBox(px, py, w / 2, h / 2, w / 2, h / 2, radius);
      const engine::Color32 c = engine::Color32::From(Color{1, 1, 1, Coverage(d)});
      at(x, y) = at(width - 1 - x, y) = at(x, height - 1 - y) = at(width - 1 - x, height - 1 - y) = c;
    }
  }
  return pixels;
}

}  // namespace

// Both drawn when first shown (a clue band with its board, a mask with the
// focus wash a finger brings): the menu builds a board it does not show.
engine::SpritePtr ClueBand(int cells, bool rows, int width, int height, float radius) {
  cells = std::max(1, cells);
  width = std::max(1, width);
  height = std::max(1, height);
  auto texture = engine::Texture::OnFirstUse(
      width, height, [=] { return ClueBandPixels(cells, rows, width, height, radius); });
  texture->name = rows ? "RowClueBand" : "ColumnClueBand";
  return Finish(texture);
}

engine::TexturePtr RoundedMask(int width, int height, float radius) {
  width = std::max(1, width);
  height = std::max(1, height);
  auto texture =
      engine::Texture::OnFirstUse(width, height, [=] { return RoundedMaskPixels(width, height, radius); });
  texture->name = "RoundedMask";
  texture->filterMode = engine::FilterMode::Bilinear;
  texture->Apply();
  return texture;
}

engine::SpritePtr RoundedPanel(float radius, Color color) {
  const int r = std::max(1, static_cast<int>(std::ceil(radius)));
  const int size = 2 * r + 2;
  auto texture = std::make_shared<engine::Texture>(size, size, color.WithAlpha(0));
  texture->name = "RoundedPanel";
  const float half = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = RoundedBox(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, half, half, half, half, radius);
      texture->SetPixel(x, y, color.WithAlpha(color.a * Coverage(d)));
    }
  engine::SpritePtr sprite = Finish(texture);
  sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = static_cast<float>(r);
  return sprite;
}

engine::SpritePtr PaperBackground() {
  // One picture for every screen's paper: the software renderer keeps one
  // scaled copy of it, so a screen fading in over the game costs no new one.
  static const engine::TexturePtr shared = [] {
    constexpr int HEIGHT = 64;
    auto texture = std::make_shared<engine::Texture>(1, HEIGHT);
    texture->name = "Paper";
    for (int y = 0; y < HEIGHT; ++y)
      texture->SetPixel(0, y, Color::Lerp(board_palette::PAPER_BOTTOM, board_palette::PAPER_TOP,
                                          static_cast<float>(y) / (HEIGHT - 1)));
    Finish(texture);
    return texture;
  }();
  // Its version stays the same from call to call (a new one would need a new copy).
  return engine::Sprite::FromTexture(shared);
}

}  // namespace board_art
