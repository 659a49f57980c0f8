/*
 * Reads pixels into a Level, either the full picture or the half-width by half-height block found
 * by GetQuadrantPixelPosition, and derives clues by walking lines of that Level. Row clues, column
 * clues and the square count share one test for an empty cell, so they agree even when the grid is
 * smaller than the stated size. The pointer overloads only add a null check before they forward to
 * the reference ones.
 */
#include "core/level_reader.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/log.h"

namespace {

// Cells outside the grid read as empty, so a clue of a short grid stays sane.
bool IsEmpty(const Level& level, int x, int y) {
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= level.emptyCells.size()) return true;
  // The height is checked per column, so columns of unequal length are fine.
  const auto& column = level.emptyCells[static_cast<size_t>(x)];
  if (static_cast<size_t>(y) >= column.size()) return true;
  return column[static_cast<size_t>(y)];
}

// Scans one line cell by cell; `cellAt(i)` tells whether cell i is empty.
template <typename CellAt>
SquareSequence ScanLine(int length, CellAt cellAt) {
  // With solution squares at 0, 1 and 3 in a line of 5, the runs added are (0, 2) and (3, 1). A
  // line without solution squares adds no run.
  SquareSequence result;
  int runStart = 0;
  int runLength = 0;
  for (int i = 0; i < length; ++i) {
    if (!cellAt(i)) {
      if (runLength == 0) runStart = i;
      ++runLength;
    } else {
      if (runLength > 0) result.Add(SquareSequence::Sequence(runStart, runLength));
      runLength = 0;
    }
  }
  // A run that reaches the end of the line meets no empty cell to close it, so it is added here.
  if (runLength > 0) result.Add(SquareSequence::Sequence(runStart, runLength));
  return result;
}

}  // namespace

Level LevelReader::GetLevelFromTexture2D(const engine::Texture& picture, PortraitSection portraitSection) {
  const engine::Vector2Int origin = GetQuadrantPixelPosition(picture, portraitSection);
  // Halves round down: a width of 31 gives w = 15, the right quadrants start at x = 15 and end at
  // 29, and x = 30 belongs to none.
  const int w = picture.width() / 2;
  const int h = picture.height() / 2;
  return Level(w, h, picture.GetPixels(origin.x, origin.y, w, h));
}

Level LevelReader::GetLevelFromTexture2D(const engine::Texture& picture) {
  return Level(picture.width(), picture.height(), picture.GetPixels());
}

Level LevelReader::GetLevelFromTexture2D(const engine::TexturePtr& picture, PortraitSection portraitSection) {
  if (!picture) {
    engine::Log::Error("No level picture to read a level from");
    return Level();
  }
  return GetLevelFromTexture2D(*picture, portraitSection);
}

Level LevelReader::GetLevelFromTexture2D(const engine::TexturePtr& picture) {
  if (!picture) {
    engine::Log::Error("No level picture to read a level from");
    return Level();
  }
  return GetLevelFromTexture2D(*picture);
}

engine::Vector2Int LevelReader::GetQuadrantPixelPosition(const engine::Texture& picture,
                                                         PortraitSection portraitSection) {
  const int w = picture.width();
  const int h = picture.height();
  switch (portraitSection) {
    case PortraitSection::LowerRight: return {w / 2, 0};
    case PortraitSection::UpperRight: return {w / 2, h / 2};
    case PortraitSection::UpperLeft: return {0, h / 2};
    default: return {0, 0};
  }
}

std::vector<SquareSequence> LevelReader::GetColumnsHints(const Level& level) {
  std::vector<SquareSequence> hints;
  // The clamp matters: a negative size cast to size_t would ask for an enormous reservation.
  hints.reserve(static_cast<size_t>(std::max(0, level.size.x)));
  for (int x = 0; x < level.size.x; ++x) hints.push_back(GetColumnHints(level, x));
  return hints;
}

std::vector<SquareSequence> LevelReader::GetRowsHints(const Level& level) {
  std::vector<SquareSequence> hints;
  hints.reserve(static_cast<size_t>(std::max(0, level.size.y)));
  for (int y = 0; y < level.size.y; ++y) hints.push_back(GetRowHints(level, y));
  return hints;
}

SquareSequence LevelReader::GetColumnHints(const Level& level, int columnIndex) {
  // Scanned bottom to top, then reversed so that the first clue is the topmost run.
  SquareSequence hints = ScanLine(level.size.y, [&](int y) { return IsEmpty(level, columnIndex, y); });
  // Only the order of the runs changes. Squares at y = 0, 1 and 4 scan as (0, 2), (4, 1) and
  // become (4, 1), (0, 2); the starts still count from the bottom.
  std::reverse(hints.sequences.begin(), hints.sequences.end());
  return hints;
}

SquareSequence LevelReader::GetRowHints(const Level& level, int rowIndex) {
  return ScanLine(level.size.x, [&](int x) { return IsEmpty(level, x, rowIndex); });
}

int32_t LevelReader::GetSquareCount(const Level& level) {
  // Walks the stated size, not the grid, so cells beyond either one are not counted.
  int32_t count = 0;
  for (int x = 0; x < level.size.x; ++x)
    for (int y = 0; y < level.size.y; ++y)
      if (!IsEmpty(level, x, y)) ++count;
  return count;
}

engine::TexturePtr LevelReader::CreateBlackAndWiteTexFromLevel(const SquareGrid& level, int width, int height) {
  auto texture = std::make_shared<engine::Texture>(width, height, engine::Color::White());
  texture->filterMode = engine::FilterMode::Point;
  for (int x = 0; x < texture->width(); ++x) {
    for (int y = 0; y < texture->height(); ++y) {
      // The requested size may exceed the grid; pixels without a cell stay white, like empty
      // cells.
      bool empty = true;
      if (static_cast<size_t>(x) < level.size() && static_cast<size_t>(y) < level[static_cast<size_t>(x)].size())
        empty = level[static_cast<size_t>(x)][static_cast<size_t>(y)];
      texture->SetPixel(x, y, empty ? engine::Color::White() : engine::Color::Black());
    }
  }
  texture->Apply();
  return texture;
}
