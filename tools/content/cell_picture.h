#pragma once
// A rendered emoji reduced to a grid of cells: each cell takes the flat art
// colour that covers most of it, or the background when the art covers less
// than half of it.
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace content {

// CIE L*a*b* (D65), for colour distances that follow the eye.
struct Lab {
  float l = 0, a = 0, b = 0;
};
Lab ToLab(const engine::Color& c);
float DeltaE(const Lab& x, const Lab& y);
// Near-white: very light and almost without hue (highlights, eye whites).
bool IsNearWhite(const Lab& c);

struct CellPicture {
  static constexpr int BACKGROUND = -1;

  int size = 0;                         // cells per side
  std::vector<engine::Color> palette;   // flat colours of the art
  std::vector<Lab> paletteLab;
  std::vector<std::vector<int>> label;  // [x][y]: palette index or BACKGROUND

  bool IsFigure(int x, int y) const { return label[x][y] != BACKGROUND; }
  int Regions() const;  // 4-connected areas of one colour, background excluded
};

// `render` is square, cells * k pixels on a side for some whole k.
CellPicture ReadCells(const engine::Texture& render, int cells);

}  // namespace content
