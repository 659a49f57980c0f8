#pragma once
// One puzzle read from a picture: which cells are solution squares and the
// colour of every cell in the finished image.
#include <vector>

#include "engine/math.h"

// Grids are indexed [x][y]: x the column from the left, y the row from the bottom.
using SquareGrid = std::vector<std::vector<bool>>;
using PixelGrid = std::vector<std::vector<engine::Color>>;

class Level {
 public:
  Level() = default;
  // `pixels` holds width * height colours, bottom row first, each row left to
  // right (index y * width + x). Alpha exactly 0 marks a solution square; any
  // positive alpha an empty cell. The colours keep their RGB, alpha set to 1.
  Level(int width, int height, const std::vector<engine::Color>& pixels);

  // true: the cell is empty in the solution (to be crossed);
  // false: the cell is a solution square (to be filled).
  SquareGrid emptyCells;
  PixelGrid pixels;
  engine::Vector2Int size;
};
