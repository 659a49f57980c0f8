#pragma once
// Children in a grid of equal cells, filled row by row (or column by column)
// from a chosen corner. The column or row count is either fixed or follows
// from the room available.
#include "engine/ui/layout_group.h"

namespace engine {

class GridLayout : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Vector2 PreferredSize() const override;
  void Arrange() override;
  // Columns and rows for a number of children.
  Vector2Int GridShape(int childCount) const;
};

}  // namespace engine
