#pragma once
// Turns a level picture, or one quadrant of it, into a Level and computes the
// run-length clues of its rows and columns. Stateless: every operation is static.
#include <cstdint>
#include <vector>

#include "core/level.h"
#include "core/square_sequence.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "helpers/game_types.h"

class LevelReader {
 public:
  LevelReader() = delete;

  // One quadrant: a (width / 2) by (height / 2) block read from the quadrant's origin.
  static Level GetLevelFromTexture2D(const engine::Texture& picture, PortraitSection portraitSection);
  // The whole picture.
  static Level GetLevelFromTexture2D(const engine::Texture& picture);
  // A missing picture is logged and gives an empty level.
  static Level GetLevelFromTexture2D(const engine::TexturePtr& picture, PortraitSection portraitSection);
  static Level GetLevelFromTexture2D(const engine::TexturePtr& picture);

  // Pixel origin of a quadrant; LowerLeft and every value that is not a single
  // other quadrant (None, All, ...) give (0, 0).
  static engine::Vector2Int GetQuadrantPixelPosition(const engine::Texture& picture, PortraitSection portraitSection);

  // One clue per column, x = 0 .. size.x - 1.
  static std::vector<SquareSequence> GetColumnsHints(const Level& level);
  // One clue per row, y = 0 .. size.y - 1 (entry 0 is the bottom row).
  static std::vector<SquareSequence> GetRowsHints(const Level& level);
  // Runs from the top down; each run's start is still the y of its lowest cell.
  static SquareSequence GetColumnHints(const Level& level, int columnIndex);
  // Runs from the left.
  static SquareSequence GetRowHints(const Level& level, int rowIndex);
  // Number of solution squares.
  static int32_t GetSquareCount(const Level& level);

  // A width by height picture, point filtered: white where the grid is true,
  // black where it is false (solution squares come out black).
  static engine::TexturePtr CreateBlackAndWiteTexFromLevel(const SquareGrid& level, int width, int height);
};
