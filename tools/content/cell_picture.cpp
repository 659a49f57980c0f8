/*
 * Reads a rendered picture back into a square grid of palette indices. ReadCells first collects
 * the palette from the commonest opaque colours, then lets the pixels of each cell vote for their
 * nearest palette entry and stores the winner as the cell's label. Nearness is a distance in Lab
 * space, which follows perceived difference better than RGB does. Regions works on the finished
 * labels and counts connected patches of one colour.
 */
#include "cell_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace content {

namespace {

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float LabF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; }

// Rounds each channel to eight bits and packs them as 0xRRGGBB without alpha: (1, 0.5, 0) becomes
// 0xFF8000.
uint32_t Key(const engine::Color& c) {
  auto b = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
  return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

}  // namespace

Lab ToLab(const engine::Color& c) {
  const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  return {116.f * LabF(y) - 16.f, 500.f * (LabF(x) - LabF(y)), 200.f * (LabF(y) - LabF(z))};
}

float DeltaE(const Lab& x, const Lab& y) {
  return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

bool IsNearWhite(const Lab& c) { return c.l > 90.f && std::sqrt(c.a * c.a + c.b * c.b) < 12.f; }

int CellPicture::Regions() const {
  std::vector<std::vector<char>> seen(size, std::vector<char>(size, 0));
  int regions = 0;
  std::vector<std::pair<int, int>> stack;
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) {
      if (seen[x][y] || !IsFigure(x, y)) continue;
      ++regions;
      stack.push_back({x, y});
      seen[x][y] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        // Only the four sides join cells, so a 2 × 2 checkerboard of two figure colours counts as
        // four regions.
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& o : d) {
          const int nx = cx + o[0], ny = cy + o[1];
          if (nx < 0 || ny < 0 || nx >= size || ny >= size || seen[nx][ny]) continue;
          if (label[nx][ny] != label[cx][cy]) continue;
          // Marked when pushed, not when popped, so that no cell enters the stack twice.
          seen[nx][ny] = 1;
          stack.push_back({nx, ny});
        }
      }
    }
  return regions;
}

CellPicture ReadCells(const engine::Texture& render, int cells) {
  CellPicture picture;
  picture.size = cells;
  const int k = std::max(1, render.width() / cells);

  // The palette: exact colours of solid pixels that cover a visible share of
  // the art. Edge pixels blend two fills and fall below the share.
  std::map<uint32_t, int> counts;
  int solid = 0;
  for (const auto& p : render.GetPixels())
    if (p.a >= 0.98f) {
      ++counts[Key(p)];
      ++solid;
    }
  std::vector<std::pair<int, uint32_t>> order;
  for (const auto& [key, n] : counts) order.push_back({n, key});
  std::sort(order.rbegin(), order.rend());
  // A colour needs a thousandth of the solid pixels, for example 250 out of 250,000.
  const int minimum = std::max(1, solid / 1000);
  for (const auto& [n, key] : order) {
    if (n < minimum) break;
    const engine::Color c = engine::Color::FromBytes(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                                                     static_cast<uint8_t>(key));
    const Lab lab = ToLab(c);
    bool near = false;
    for (const Lab& other : picture.paletteLab) near = near || DeltaE(lab, other) < 3.f;
    // Colours come commonest first, so the commoner of two close ones is already in the palette
    // and stands for both.
    if (near) continue;
    picture.palette.push_back(c);
    picture.paletteLab.push_back(lab);
  }

  picture.label.assign(cells, std::vector<int>(cells, CellPicture::BACKGROUND));
  // Without a palette there is nothing to vote for, and index 0 below would be out of range.
  if (picture.palette.empty()) return picture;
  std::vector<int> votes(picture.palette.size());
  std::map<uint32_t, int> nearestCache;
  for (int cx = 0; cx < cells; ++cx)
    for (int cy = 0; cy < cells; ++cy) {
      std::fill(votes.begin(), votes.end(), 0);
      int figure = 0;
      for (int py = cy * k; py < (cy + 1) * k; ++py)
        for (int px = cx * k; px < (cx + 1) * k; ++px) {
          const engine::Color p = render.GetPixel(px, py);
          if (p.a < 0.5f) continue;
          ++figure;
          const uint32_t key = Key(p);
          auto it = nearestCache.find(key);
          if (it == nearestCache.end()) {
            const Lab lab = ToLab(p);
            int best = 0;
            for (size_t i = 1; i < picture.paletteLab.size(); ++i)
              if (DeltaE(lab, picture.paletteLab[i]) < DeltaE(lab, picture.paletteLab[best])) best = static_cast<int>(i);
            it = nearestCache.emplace(key, best).first;
          }
          ++votes[it->second];
        }
      // At least half the cell must be covered: with k = 10, 50 pixels are enough and 49 leave it
      // background.
      if (figure * 2 < k * k) continue;
      // max_element returns the first maximum, so a tie goes to the lower index, the colour listed
      // earlier in the palette.
      picture.label[cx][cy] = static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
    }
  return picture;
}

}  // namespace content
