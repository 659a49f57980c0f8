/*
 * Checks LineSolver on single lines and on whole pictures. Line results are compared with a table
 * of worked cases, then with a brute-force list of placements that serves as an independent
 * reference. Picture tests build a Level, solve it and compare the decided cells with its
 * emptyCells. Grids are indexed [x][y] with y counted from the bottom, while pictures are typed
 * top row first, so LevelFrom flips them. The random tests use fixed seeds, which keeps a failure
 * repeatable.
 */
#include "core/line_solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/level_reader.h"

namespace {

// '#' filled, '.' empty, '?' unknown.
std::vector<LineCell> Line(const std::string& s) {
  std::vector<LineCell> line;
  for (char c : s) line.push_back(c == '#' ? LineCell::Filled : c == '.' ? LineCell::Empty : LineCell::Unknown);
  return line;
}

std::string Text(const std::vector<LineCell>& line) {
  std::string s;
  for (LineCell c : line) s += c == LineCell::Filled ? '#' : c == LineCell::Empty ? '.' : '?';
  return s;
}

struct LineCase {
  std::vector<int32_t> runs;
  // Each case has at least one cell in its input, so an empty out cannot be mistaken for a real
  // result.
  std::string in, out;  // out empty: no placement fits
};

class LineSolverLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSolverLineTest, DeducesExactlyWhatEveryPlacementAgreesOn) {
  const LineCase& c = GetParam();
  auto line = Line(c.in);
  const bool ok = LineSolver::SolveLine(c.runs, line);
  if (c.out.empty()) {
    EXPECT_FALSE(ok);
  } else {
    ASSERT_TRUE(ok);
    EXPECT_EQ(Text(line), c.out);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSolverLineTest,
    ::testing::Values(LineCase{{}, "?????", "....."}, LineCase{{5}, "?????", "#####"},
                      LineCase{{3}, "?????", "??#??"}, LineCase{{2, 2}, "?????", "##.##"},
                      LineCase{{1, 3}, "?????", "#.###"}, LineCase{{4}, "#????", "####."},
                      LineCase{{1}, "??#??", "..#.."}, LineCase{{2}, "?.???", "..?#?"},
                      LineCase{{1, 1}, "?#???", ".#.??"}, LineCase{{3, 1}, "??????????", "??????????"},
                      LineCase{{6}, "?????", ""}, LineCase{{}, "??#", ""}, LineCase{{2}, "#.#", ""},
                      LineCase{{1, 1}, "##???", ""}));

// Every placement of the runs, by brute force, for checking the solver on small lines.
void Placements(const std::vector<int32_t>& runs, size_t j, int pos, std::vector<LineCell>& cur,
                std::vector<std::vector<LineCell>>& out) {
  const int n = static_cast<int>(cur.size());
  if (j == runs.size()) {
    out.push_back(cur);
    return;
  }
  // The next run starts after a one-cell gap. A run ending at the edge passes on n + 1, so a run
  // still to be placed finds no start and that branch adds nothing.
  for (int s = pos; s + runs[j] <= n; ++s) {
    for (int i = s; i < s + runs[j]; ++i) cur[i] = LineCell::Filled;
    Placements(runs, j + 1, s + runs[j] + 1, cur, out);
    // Restores the shared buffer, or the next start would keep cells of this one.
    for (int i = s; i < s + runs[j]; ++i) cur[i] = LineCell::Empty;
  }
}

TEST(LineSolverTest, LineDeductionMatchesBruteForceOnRandomLines) {
  std::mt19937 rng(1234);
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = 1 + static_cast<int>(rng() % 9);
    std::vector<int32_t> runs;
    // Taking r + 1 from the space left reserves the gap, so the runs fit in n by construction.
    // With n = 5, a first run of 3 leaves 1, and the second can only be 1.
    for (int left = n; left > 0 && rng() % 3 != 0;) {
      const int r = 1 + static_cast<int>(rng() % std::min(left, 4));
      runs.push_back(r);
      left -= r + 1;
    }
    std::vector<LineCell> given(static_cast<size_t>(n));
    // The cells are drawn independently of the runs, so they may contradict them; that exercises
    // the failing result as well.
    for (auto& c : given) c = static_cast<LineCell>(rng() % 5 < 3 ? 0 : 1 + rng() % 2);

    std::vector<LineCell> cur(static_cast<size_t>(n), LineCell::Empty);
    std::vector<std::vector<LineCell>> all, fitting;
    Placements(runs, 0, 0, cur, all);
    for (const auto& p : all) {
      bool fits = true;
      for (int i = 0; i < n; ++i) fits = fits && (given[i] == LineCell::Unknown || given[i] == p[i]);
      if (fits) fitting.push_back(p);
    }
    auto line = given;
    const bool ok = LineSolver::SolveLine(runs, line);
    ASSERT_EQ(ok, !fitting.empty()) << Text(given);
    // With no fitting placement both flags below would stay true and say nothing about the cell.
    if (!ok) continue;
    for (int i = 0; i < n; ++i) {
      bool allFilled = true, allEmpty = true;
      for (const auto& p : fitting) {
        allFilled = allFilled && p[i] == LineCell::Filled;
        allEmpty = allEmpty && p[i] == LineCell::Empty;
      }
      const LineCell expected = allFilled ? LineCell::Filled : allEmpty ? LineCell::Empty : LineCell::Unknown;
      ASSERT_EQ(line[i], expected) << "cell " << i << " of " << Text(given);
    }
  }
}

Level LevelFrom(const std::vector<std::string>& rowsTopFirst) {
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = static_cast<int>(rowsTopFirst[0].size());
  std::vector<engine::Color> pixels;
  // Pixel rows go bottom first, so y = 0 reads the last string. Alpha 0 makes a filled cell.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels.push_back(engine::Color(0.5f, 0.5f, 0.5f, rowsTopFirst[h - 1 - y][x] == '#' ? 0.f : 1.f));
  return Level(w, h, pixels);
}

void ExpectMatches(const LineSolver::Result& r, const Level& level) {
  for (int x = 0; x < level.size.x; ++x)
    for (int y = 0; y < level.size.y; ++y)
      ASSERT_EQ(r.cells[x][y], level.emptyCells[x][y] ? LineCell::Empty : LineCell::Filled) << x << "," << y;
}

TEST(LineSolverTest, SolvesAnAsymmetricPictureInItsOwnOrientation) {
  // Upright, not mirrored: a wrong column direction would produce a contradiction.
  const Level level = LevelFrom({
      "#####",
      "####.",
      "##.##",
      "#.###",
      "..#..",
  });
  // The last column reads 1, 2 from the top but 2, 1 from the bottom, so its direction matters.
  const auto r = LineSolver::Solve(level);
  EXPECT_TRUE(r.solved);
  EXPECT_FALSE(r.contradiction);
  EXPECT_EQ(r.undecided, 0);
  EXPECT_GE(r.rounds, 2);
  ExpectMatches(r, level);
}

TEST(LineSolverTest, LeavesAmbiguousCellsUndecided) {
  // Two diagonals have the same clues.
  const auto r = LineSolver::Solve(LevelFrom({"#..", ".#.", "..."}));
  EXPECT_FALSE(r.solved);
  EXPECT_FALSE(r.contradiction);
  // The clues are 1, 1 and none both ways. The empty row and column settle five cells, leaving a
  // 2x2 corner where either diagonal fits.
  EXPECT_EQ(r.undecided, 4);
  EXPECT_EQ(r.cells[2][0], LineCell::Empty);
}

TEST(LineSolverTest, ReportsContradictoryClues) {
  std::vector<SquareSequence> rows(2), columns(2);
  rows[0].Add({0, 2});
  rows[1].Add({0, 2});
  columns[0].Add({0, 1});  // two filled rows cannot give a column of one
  columns[1].Add({0, 2});
  const auto r = LineSolver::Solve(rows, columns);
  EXPECT_TRUE(r.contradiction);
  EXPECT_FALSE(r.solved);
}

TEST(LineSolverTest, GivenCellsAreUsed) {
  const Level level = LevelFrom({"#..", ".#.", "..."});
  LineGrid given(3, std::vector<LineCell>(3, LineCell::Unknown));
  // This is the top left cell, which picks one of the two diagonals.
  given[0][2] = LineCell::Filled;
  const auto r = LineSolver::Solve(LevelReader::GetRowsHints(level), LevelReader::GetColumnsHints(level), given);
  EXPECT_TRUE(r.solved);
  ExpectMatches(r, level);
}

TEST(LineSolverTest, NeverContradictsThePictureItCameFrom) {
  std::mt19937 rng(99);
  for (int trial = 0; trial < 300; ++trial) {
    const int w = 3 + static_cast<int>(rng() % 10), h = 3 + static_cast<int>(rng() % 10);
    std::vector<engine::Color> pixels;
    for (int i = 0; i < w * h; ++i) pixels.push_back(engine::Color(0, 0, 0, rng() % 2 ? 1.f : 0.f));
    const Level level(w, h, pixels);
    const auto r = LineSolver::Solve(level);
    ASSERT_FALSE(r.contradiction);
    // A random picture may be ambiguous, so undecided cells are skipped.
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y)
        if (r.cells[x][y] != LineCell::Unknown) {
          ASSERT_EQ(r.cells[x][y], level.emptyCells[x][y] ? LineCell::Empty : LineCell::Filled);
        }
  }
}

}  // namespace
