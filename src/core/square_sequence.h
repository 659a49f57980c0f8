#pragma once
// The clue of one row or column: its runs of solution squares in clue order.
#include <cstdint>
#include <vector>

class SquareSequence {
 public:
  // One run. `start` is the run's first cell along the line: the x of its
  // leftmost cell in a row, the y of its lowest cell in a column.
  struct Sequence {
    int32_t start = 0;
    int32_t count = 0;

    constexpr Sequence() = default;
    constexpr Sequence(int32_t start_, int32_t count_) : start(start_), count(count_) {}
    constexpr bool operator==(const Sequence&) const = default;
  };

  SquareSequence() = default;

  void Add(Sequence sequence) { sequences.push_back(sequence); }

  std::vector<Sequence> sequences;
};
