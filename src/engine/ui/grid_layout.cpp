/*
 * Turns a number of children into a grid shape, then uses that shape to measure the group or to
 * place each child in its cell. Arranging takes the shape from GridShape, shrinks it to the cells
 * really used, aligns that block inside the padding and gives every child the same cell size.
 * Measuring does the same sum in reverse, from cells to a total size.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/ui/ui_layout.h"

namespace engine {

Vector2Int GridLayout::GridShape(int n) const {
  if (n <= 0) return {0, 0};
  int cols = 1, rows = 1;
  int count = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = count;
      // Integer division rounded up, so a partly filled last row still counts: 7 children in 3
      // columns give 3 rows.
      rows = (n + cols - 1) / cols;
      break;
    case Constraint::FixedRowCount:
      rows = count;
      cols = (n + rows - 1) / rows;
      break;
    case Constraint::Flexible: {
      Vector2 size = Size();
      float inner = size.x - padding.left - padding.right;
      float step = cellSize.x + spacing.x;
      // The last column has no gap after it, so one spacing is added to the room first: 320 of
      // room with cells of 100 and gaps of 10 gives 330 / 110, or 3 columns. The small extra keeps
      // float rounding from losing a column that just fits.
      cols = step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : n;
      cols = std::clamp(cols, 1, n);
      rows = (n + cols - 1) / cols;
      break;
    }
  }
  return {cols, rows};
}

Vector2 GridLayout::PreferredSize() const {
  int n = static_cast<int>(LayoutChildren().size());
  Vector2Int shape;
  if (constraint == Constraint::Flexible) {
    // Measuring cannot depend on the width it decides: prefer a square grid.
    int cols = n > 0 ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))) : 0;
    shape = {cols, cols > 0 ? (n + cols - 1) / cols : 0};
  } else {
    shape = GridShape(n);
  }
  auto extent = [](int cells, float cell, float space) { return cells > 0 ? cells * cell + (cells - 1) * space : 0.f; };
  return {padding.left + padding.right + extent(shape.x, cellSize.x, spacing.x),
          padding.top + padding.bottom + extent(shape.y, cellSize.y, spacing.y)};
}

void GridLayout::Arrange() {
  auto children = LayoutChildren();
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  Vector2Int shape = GridShape(n);
  int cols = shape.x, rows = shape.y;
  // Cells actually used along each axis (a single partial row is narrower).
  int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : (n + rows - 1) / rows;
  // Fewer rows than the shape allows may fill: 5 children under 4 fixed rows get 2 columns, and
  // going row by row they end in the third row.
  int usedRows = startAxis == Axis::Horizontal ? (n + cols - 1) / cols : std::min(rows, n);

  Vector2 size = Size();
  Vector2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
  Vector2 need{usedCols * cellSize.x + (usedCols - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  Vector2 align = AnchorFractions(childAlignment);
  // With 300 of room, 200 needed and a fraction of 0.5, the block starts 50 in. A negative
  // remainder is kept, so a block too large spills over by the same fractions.
  float x0 = padding.left + (inner.x - need.x) * align.x;
  float y0 = padding.top + (inner.y - need.y) * align.y;

  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col, row;
    if (startAxis == Axis::Horizontal) {
      col = i % cols;
      row = i / cols;
    } else {
      row = i % rows;
      col = i / rows;
    }
    // Mirrored within the used cells, so that the aligned block has no empty columns on its
    // starting side: of 3 used columns, 0 becomes 2.
    if (fromRight) col = usedCols - 1 - col;
    if (fromBottom) row = usedRows - 1 - row;
    UiLayout::SetChildRect(children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
                           cellSize);
  }
}

}  // namespace engine
