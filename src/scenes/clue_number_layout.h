#pragma once
// Places the numbers of one clue widget so that each reads alone: a row's
// numbers get boxes as wide as their figures and a gap of half a figure's
// height between them, squeezed only as far as a long clue needs to stay in
// its band; a column's stack at a fixed pitch, squeezed the same way. The
// figures of a number are drawn a little closer than the font's tabular
// spacing, which keeps a one's wide side bearings: "11" would otherwise
// read as two numbers and "10 13" as one.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

class RowHint;

class ClueNumberLayout : public engine::Component {
 public:
  bool column = false;
  // Figure sizes on 10 × 10 boards and on every other width, like RowHint's boxes.
  float numberSize10x10 = 46;
  float numberSize15x15 = 34;
  // Letter spacing, as a fraction of the size (negative: closer).
  float tightening = -0.08f;
  // Rows: space between two numbers, as a fraction of the size, and the least
  // a crowded clue may have. Kept clear of the band's ends by `margin`.
  float gap = 0.5f;
  float minGap = 0.25f;
  // Columns: centre to centre, as a fraction of the size; the numbers grow up
  // from the widget's bottom and stay `margin` below `columnRoom`.
  float pitch = 1.1f;
  float columnRoom = 276;
  float margin = 10;

 protected:
  void LateUpdate() override;

 private:
  // `lines`: the most numbers any column of the board stacks.
  void Arrange(RowHint& hint, size_t lines);
  static size_t LongestColumn(const RowHint& hint);
  std::vector<std::pair<const void*, std::string>> arranged_;
};
