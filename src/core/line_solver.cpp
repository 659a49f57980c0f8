/*
 * Solves nonogram clues by line logic. SolveLine takes one line and finds, from tables of which
 * runs fit to the left and right of each position, the cells that are the same in all valid
 * placements. Solve applies it to the rows and columns of a grid in rounds, merging the results,
 * until a round decides nothing or a contradiction appears. Rows are indexed from the bottom while
 * column clues run from the top, so columns are flipped on the way in and out.
 */
#include "core/line_solver.h"

#include <algorithm>

#include "core/level_reader.h"

// An empty runs list is valid and forces the whole line empty; a run of zero or less is refused.
// Cells already known act as constraints and keep their value.
bool LineSolver::SolveLine(const std::vector<int32_t>& runs, std::vector<LineCell>& line) {
  const int n = static_cast<int>(line.size());
  const int k = static_cast<int>(runs.size());
  for (int32_t r : runs)
    if (r <= 0) return false;

  // emptyBefore[i]: number of known-empty cells in [0, i); filledBefore likewise.
  std::vector<int> emptyBefore(n + 1, 0), filledBefore(n + 1, 0);
  // With these running totals, noEmpty and noFilled answer for a whole range by one subtraction.
  for (int i = 0; i < n; ++i) {
    emptyBefore[i + 1] = emptyBefore[i] + (line[i] == LineCell::Empty);
    filledBefore[i + 1] = filledBefore[i] + (line[i] == LineCell::Filled);
  }
  auto noEmpty = [&](int a, int b) { return emptyBefore[b] - emptyBefore[a] == 0; };
  auto noFilled = [&](int a, int b) { return filledBefore[b] - filledBefore[a] == 0; };

  // front[j][i]: the first j runs fit cells [0, i) with every other cell of
  // that prefix empty. back[j][i]: runs j.. fit cells [i, n) the same way.
  std::vector<std::vector<char>> front(k + 1, std::vector<char>(n + 1, 0));
  for (int i = 0; i <= n; ++i) front[0][i] = noFilled(0, i);
  for (int j = 1; j <= k; ++j) {
    const int r = runs[j - 1];
    for (int i = 1; i <= n; ++i) {
      // Either cell i-1 stays empty and the j runs already fit the shorter prefix, or run j-1 ends
      // exactly at i, which is tried next.
      bool ok = line[i - 1] != LineCell::Filled && front[j][i - 1];
      const int s = i - r;  // run j-1 would cover [s, i)
      if (!ok && s >= 0 && noEmpty(s, i)) {
        // The first run needs no filled cell before it. A later run also needs a gap: cell s-1
        // must be able to stay empty, and the earlier runs must fit before that cell.
        if (j == 1) ok = front[0][s];
        else ok = s >= 1 && line[s - 1] != LineCell::Filled && front[j - 1][s - 1];
      }
      front[j][i] = ok;
    }
  }
  // No placement of all runs fits the full line, so nothing is deduced and the line is left as it
  // was.
  if (!front[k][n]) return false;

  // The mirror image of front, filled from the right end so that entry i + 1 exists when entry i
  // needs it.
  std::vector<std::vector<char>> back(k + 1, std::vector<char>(n + 1, 0));
  for (int i = 0; i <= n; ++i) back[k][i] = noFilled(i, n);
  for (int j = k - 1; j >= 0; --j) {
    const int r = runs[j];
    for (int i = n - 1; i >= 0; --i) {
      bool ok = line[i] != LineCell::Filled && back[j][i + 1];
      const int e = i + r;  // run j would cover [i, e)
      if (!ok && e <= n && noEmpty(i, e)) {
        if (j == k - 1) ok = back[k][e];
        else ok = e < n && line[e] != LineCell::Filled && back[j + 1][e + 1];
      }
      back[j][i] = ok;
    }
  }

  std::vector<char> canEmpty(n, 0);
  std::vector<int> filledCover(n + 1, 0);  // difference array of cells some placement fills
  for (int p = 0; p < n; ++p) {
    if (line[p] == LineCell::Filled) continue;
    // Cell p can be empty if, for some j, the first j runs fit to its left and the remaining ones
    // to its right.
    for (int j = 0; j <= k && !canEmpty[p]; ++j)
      if (front[j][p] && back[j][p + 1]) canEmpty[p] = 1;
  }
  for (int j = 0; j < k; ++j) {
    const int r = runs[j];
    // Tries each start of run j. A start counts when the run covers no known-empty cell and the
    // other runs fit on both sides with their gaps.
    for (int s = 0; s + r <= n; ++s) {
      const int e = s + r;
      if (!noEmpty(s, e)) continue;
      const bool left = j == 0 ? static_cast<bool>(front[0][s])
                               : s >= 1 && line[s - 1] != LineCell::Filled && front[j][s - 1];
      if (!left) continue;
      const bool right = j == k - 1 ? static_cast<bool>(back[k][e])
                                    : e < n && line[e] != LineCell::Filled && back[j + 1][e + 1];
      if (!right) continue;
      // Marks [s, e) as coverable in two steps instead of cell by cell; e can equal n, hence the
      // extra entry.
      ++filledCover[s];
      --filledCover[e];
    }
  }
  int cover = 0;
  for (int p = 0; p < n; ++p) {
    cover += filledCover[p];
    const bool canFill = cover > 0;
    if (!canFill && !canEmpty[p]) return false;
    // A run of 3 in five unknown cells can start at 0, 1 or 2, so cover runs 1, 2, 3, 2, 1. Only
    // the middle cell cannot be empty, so it becomes Filled; the other four can be either and stay
    // Unknown.
    if (canFill && !canEmpty[p]) line[p] = LineCell::Filled;
    else if (!canFill && canEmpty[p]) line[p] = LineCell::Empty;
  }
  return true;
}

std::vector<int32_t> LineSolver::RunLengths(const SquareSequence& clue) {
  std::vector<int32_t> runs;
  runs.reserve(clue.sequences.size());
  for (const auto& s : clue.sequences) runs.push_back(s.count);
  return runs;
}

LineSolver::Result LineSolver::Solve(const std::vector<SquareSequence>& rowsHints,
                                     const std::vector<SquareSequence>& columnsHints, const LineGrid& given) {
  const int w = static_cast<int>(columnsHints.size());
  const int h = static_cast<int>(rowsHints.size());
  Result result;
  result.cells.assign(static_cast<size_t>(w), std::vector<LineCell>(static_cast<size_t>(h), LineCell::Unknown));
  // The given grid may be smaller or larger than the puzzle: missing cells stay Unknown and
  // surplus ones are ignored.
  for (int x = 0; x < w && x < static_cast<int>(given.size()); ++x)
    for (int y = 0; y < h && y < static_cast<int>(given[x].size()); ++y) result.cells[x][y] = given[x][y];

  std::vector<std::vector<int32_t>> rowRuns, columnRuns;
  for (const auto& c : rowsHints) rowRuns.push_back(RunLengths(c));
  for (const auto& c : columnsHints) columnRuns.push_back(RunLengths(c));

  // Every line looks at the grid as it was at the start of the round, so the
  // round count does not depend on the order lines are visited in: it grades
  // how many layers of deduction a puzzle needs.
  LineGrid& grid = result.cells;
  std::vector<LineCell> line;
  for (;;) {
    LineGrid next = grid;
    bool changed = false;
    // Records a deduction in next, never in grid. It returns false when another line has decided
    // the same cell differently in this round.
    auto merge = [&](int x, int y, LineCell v) {
      if (v == LineCell::Unknown || grid[x][y] == v) return true;
      if (next[x][y] != LineCell::Unknown && next[x][y] != v) return false;
      if (next[x][y] == LineCell::Unknown) {
        next[x][y] = v;
        changed = true;
      }
      return true;
    };
    for (int y = 0; y < h; ++y) {
      line.assign(static_cast<size_t>(w), LineCell::Unknown);
      for (int x = 0; x < w; ++x) line[x] = grid[x][y];
      bool ok = SolveLine(rowRuns[y], line);
      for (int x = 0; ok && x < w; ++x) ok = merge(x, y, line[x]);
      if (!ok) {
        result.contradiction = true;
        break;
      }
    }
    for (int x = 0; !result.contradiction && x < w; ++x) {
      // Column clues run from the top, so the line is read top down.
      line.assign(static_cast<size_t>(h), LineCell::Unknown);
      // With h = 5, line[0] is the top cell, y = 4. The merge below uses the same mapping to write
      // back.
      for (int i = 0; i < h; ++i) line[i] = grid[x][h - 1 - i];
      bool ok = SolveLine(columnRuns[x], line);
      for (int i = 0; ok && i < h; ++i) ok = merge(x, h - 1 - i, line[i]);
      if (!ok) result.contradiction = true;
    }
    // Each further round has decided at least one cell, so the loop ends. After a contradiction,
    // next is dropped and the cells stay as they were at the start of the round; the final round
    // without a change is not counted.
    if (result.contradiction || !changed) break;
    grid = std::move(next);
    ++result.rounds;
  }

  for (const auto& column : grid)
    result.undecided += static_cast<int32_t>(std::count(column.begin(), column.end(), LineCell::Unknown));
  result.solved = !result.contradiction && result.undecided == 0;
  return result;
}

LineSolver::Result LineSolver::Solve(const Level& level) {
  return Solve(LevelReader::GetRowsHints(level), LevelReader::GetColumnsHints(level));
}
