#pragma once
// Line logic over nonogram clues: what every row and column, taken alone,
// proves about its cells, repeated until nothing more follows. A puzzle that
// this solves completely has exactly one solution and needs no guessing.
// Used by the content checker, and a source of safe hints.
#include <cstdint>
#include <vector>

#include "core/level.h"
#include "core/square_sequence.h"

enum class LineCell : int8_t { Unknown = 0, Filled = 1, Empty = 2 };

// Indexed [x][y] like Level: x the column from the left, y the row from the bottom.
using LineGrid = std::vector<std::vector<LineCell>>;

class LineSolver {
 public:
  LineSolver() = delete;

  struct Result {
    bool solved = false;         // every cell decided
    bool contradiction = false;  // the clues (with the given cells) allow no solution
    int32_t rounds = 0;          // rounds of simultaneous line deductions that decided something
    int32_t undecided = 0;       // cells left unknown
    LineGrid cells;
  };

  // Deduces what the run lengths `runs` force on `line` (in clue order) and
  // writes it back. False when no placement of the runs fits the line.
  static bool SolveLine(const std::vector<int32_t>& runs, std::vector<LineCell>& line);

  // The run lengths of a clue, in clue order; the clue's start positions are
  // the answer and are never read.
  static std::vector<int32_t> RunLengths(const SquareSequence& clue);

  // Clues as LevelReader gives them: row y's runs from the left, column x's
  // runs from the top. `given` (optional, [x][y]) holds cells already known.
  static Result Solve(const std::vector<SquareSequence>& rowsHints,
                      const std::vector<SquareSequence>& columnsHints, const LineGrid& given = {});

  // The level's own clues.
  static Result Solve(const Level& level);
};
