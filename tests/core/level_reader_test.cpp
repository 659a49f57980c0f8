/*
 * Checks how LevelReader turns a picture into a Level and derives row clues, column clues and a
 * square count from it. Tests draw a small picture as text or set pixels directly, pass it through
 * GetLevelFromTexture2D, then compare cells, colours and runs with values worked out by hand.
 * Level grids are indexed [x][y] with y = 0 at the bottom, while text pictures are written top row
 * first, so the Picture helper does the flip. A parameterised suite checks where portrait sections
 * start, and the last test covers an absent picture and a pixel list that is too short.
 */
#include "core/level_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace {

using engine::Color;
using Seq = SquareSequence::Sequence;

// A picture drawn as text, top row first as it reads: '#' a solution square
// (alpha 0), '.' an empty cell. Every pixel gets a colour unique to its
// position, so a flipped or shifted read shows up in the colours too (whole
// bytes, as pictures store them).
engine::Texture Picture(const std::vector<std::string>& rowsTopFirst) {
  // Needs at least one row, and no row shorter than the first: the width comes from row 0 and the
  // strings are indexed without a bounds check.
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = static_cast<int>(rowsTopFirst[0].size());
  engine::Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Turns the texture's bottom-up y into a text row: with four rows, y = 0 reads string 3 and
      // y = 3 reads string 0.
      const char c = rowsTopFirst[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)];
      // The byte casts wrap once x or y reaches 64, so colours stay unique only in pictures up to
      // 64 pixels on a side.
      t.SetPixel(x, y, Color::FromBytes(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128, c == '#' ? 0 : 255));
    }
  return t;
}

// Must use the same red, green and blue formula as Picture. Alpha is left out because a level's
// pixels no longer carry the 0 that marked a square.
Color PositionColour(int x, int y) {
  return Color::FromBytes(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128);
}

// Returns a copy, so the result outlives a temporary clue passed in.
std::vector<Seq> Runs(const SquareSequence& s) { return s.sequences; }

TEST(LevelReaderTest, AlphaZeroIsASolutionSquareAndAnyPositiveAlphaIsEmpty) {
  engine::Texture t(3, 1);
  t.SetPixel(0, 0, Color::FromBytes(51, 102, 153, 0));
  // Alpha 1 of 255 is the smallest positive byte, so this pixel sits right on the border between
  // square and empty.
  t.SetPixel(1, 0, Color::FromBytes(178, 26, 77, 1));
  t.SetPixel(2, 0, Color::FromBytes(230, 204, 178, 255));
  const Level level = LevelReader::GetLevelFromTexture2D(t);
  // Asserted rather than expected, because the lines below index the grid and would run out of
  // bounds on a wrong size.
  ASSERT_EQ(level.size, engine::Vector2Int(3, 1));
  EXPECT_FALSE(level.emptyCells[0][0]);
  EXPECT_TRUE(level.emptyCells[1][0]);
  EXPECT_TRUE(level.emptyCells[2][0]);
  // The colour of a transparent cell is part of the picture; alpha becomes 1.
  EXPECT_EQ(level.pixels[0][0], Color::FromBytes(51, 102, 153));
  EXPECT_EQ(level.pixels[1][0], Color::FromBytes(178, 26, 77));
  EXPECT_EQ(level.pixels[2][0], Color::FromBytes(230, 204, 178));
  EXPECT_EQ(LevelReader::GetSquareCount(level), 1);
}

TEST(LevelReaderTest, WholePictureKeepsBottomRowAsRowZero) {
  // Asymmetric in both axes: an L in the lower left, a lone square top right.
  const engine::Texture t = Picture({
      "...#",
      "#...",
      "#...",
      "###.",
  });
  const Level level = LevelReader::GetLevelFromTexture2D(t);
  ASSERT_EQ(level.size, engine::Vector2Int(4, 4));
  EXPECT_FALSE(level.emptyCells[0][0]);
  EXPECT_FALSE(level.emptyCells[2][0]);
  EXPECT_TRUE(level.emptyCells[3][0]);
  EXPECT_FALSE(level.emptyCells[3][3]);
  EXPECT_TRUE(level.emptyCells[0][3]);
  // x and y differ here, so swapped axes would show: (3, 1) has red 12 and green 4, while (1, 3)
  // has them the other way round.
  EXPECT_EQ(level.pixels[3][1], PositionColour(3, 1));

  // A run is {first cell, length}, and the hint lists are indexed by y for rows and by x for
  // columns. The bottom row "###." therefore gives {0, 3} at index 0.
  const auto rows = LevelReader::GetRowsHints(level);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Runs(rows[0]), (std::vector<Seq>{{0, 3}}));  // bottom row
  EXPECT_EQ(Runs(rows[3]), (std::vector<Seq>{{3, 1}}));  // top row
  const auto columns = LevelReader::GetColumnsHints(level);
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(Runs(columns[0]), (std::vector<Seq>{{0, 3}}));
  EXPECT_EQ(Runs(columns[3]), (std::vector<Seq>{{3, 1}}));
  EXPECT_EQ(LevelReader::GetSquareCount(level), 6);
}

TEST(LevelReaderTest, RowRunsComeFromTheLeftInScanOrder) {
  const Level level = LevelReader::GetLevelFromTexture2D(Picture({"##.#..###."}));
  EXPECT_EQ(Runs(LevelReader::GetRowHints(level, 0)), (std::vector<Seq>{{0, 2}, {3, 1}, {6, 3}}));
}

TEST(LevelReaderTest, ColumnRunsComeFromTheTopButKeepTheirLowestCell) {
  // Bottom to top: fill, fill, empty, fill.
  const Level level = LevelReader::GetLevelFromTexture2D(Picture({"#", ".", "#", "#"}));
  // The single square at y = 3 is listed first. The run over y = 0 and 1 follows and is still
  // named by its lower end, 0, although the clue is read from the top.
  EXPECT_EQ(Runs(LevelReader::GetColumnHints(level, 0)), (std::vector<Seq>{{3, 1}, {0, 2}}));
}

TEST(LevelReaderTest, RunsTouchingBothEndsOfALine) {
  const Level level = LevelReader::GetLevelFromTexture2D(Picture({"#...#", "#####"}));
  // Row 1 is the upper string. Its second run ends on the last cell, with no empty cell after it
  // to close it, so the end of the line has to close it.
  EXPECT_EQ(Runs(LevelReader::GetRowHints(level, 1)), (std::vector<Seq>{{0, 1}, {4, 1}}));
  EXPECT_EQ(Runs(LevelReader::GetRowHints(level, 0)), (std::vector<Seq>{{0, 5}}));
  EXPECT_EQ(Runs(LevelReader::GetColumnHints(level, 0)), (std::vector<Seq>{{0, 2}}));
  EXPECT_EQ(Runs(LevelReader::GetColumnHints(level, 2)), (std::vector<Seq>{{0, 1}}));
}

TEST(LevelReaderTest, EmptyLinesGiveEmptyCluesAndNoSquares) {
  const Level level = LevelReader::GetLevelFromTexture2D(Picture({"...", "..."}));
  // A line without squares is expected to have no runs at all, not one run of length 0.
  for (const auto& s : LevelReader::GetRowsHints(level)) EXPECT_TRUE(s.sequences.empty());
  for (const auto& s : LevelReader::GetColumnsHints(level)) EXPECT_TRUE(s.sequences.empty());
  EXPECT_EQ(LevelReader::GetSquareCount(level), 0);
}

// The origin is the section's lower left pixel, in coordinates of the whole picture.
struct QuadrantCase {
  PortraitSection section;
  int width, height;
  engine::Vector2Int origin;
};

class LevelReaderQuadrantTest : public ::testing::TestWithParam<QuadrantCase> {};

TEST_P(LevelReaderQuadrantTest, ReadsTheQuadrantBlockFromItsOrigin) {
  const QuadrantCase& c = GetParam();
  engine::Texture t(c.width, c.height);
  // Solution squares where (x * 7 + y * 3) % 5 == 0: no symmetry that a wrong origin could hide behind.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      t.SetPixel(x, y, Color::FromBytes(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 64,
                                         (x * 7 + y * 3) % 5 == 0 ? 0 : 128));

  EXPECT_EQ(LevelReader::GetQuadrantPixelPosition(t, c.section), c.origin);
  const Level level = LevelReader::GetLevelFromTexture2D(t, c.section);
  // Halves are integer divisions: a picture 31 by 30 gives a level of 15 by 15.
  ASSERT_EQ(level.size, engine::Vector2Int(c.width / 2, c.height / 2));
  for (int y = 0; y < level.size.y; ++y)
    for (int x = 0; x < level.size.x; ++x) {
      // Cells count from the section's own corner, pixels from the picture's. For UpperRight in a
      // 20 by 20 picture, cell (0, 0) is pixel (10, 10), whose red and green are both 40; that
      // ties the colour check to the right quadrant.
      const int px = c.origin.x + x, py = c.origin.y + y;
      ASSERT_EQ(level.emptyCells[x][y], (px * 7 + py * 3) % 5 != 0) << x << "," << y;
      ASSERT_EQ(level.pixels[x][y], Color::FromBytes(static_cast<uint8_t>(px * 4), static_cast<uint8_t>(py * 4), 64))
          << x << "," << y;
    }
}

// None, All and the cast value 3 are expected to read the same half-size block as LowerLeft, from
// {0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Sections, LevelReaderQuadrantTest,
    ::testing::Values(QuadrantCase{PortraitSection::LowerLeft, 20, 20, {0, 0}},
                      QuadrantCase{PortraitSection::UpperLeft, 20, 20, {0, 10}},
                      QuadrantCase{PortraitSection::UpperRight, 20, 20, {10, 10}},
                      QuadrantCase{PortraitSection::LowerRight, 20, 20, {10, 0}},
                      QuadrantCase{PortraitSection::None, 20, 20, {0, 0}},
                      QuadrantCase{PortraitSection::All, 20, 20, {0, 0}},
                      QuadrantCase{static_cast<PortraitSection>(3), 20, 20, {0, 0}},
                      // Odd sizes: the last column and row belong to no quadrant.
                      QuadrantCase{PortraitSection::LowerRight, 21, 21, {10, 0}},
                      QuadrantCase{PortraitSection::UpperRight, 21, 21, {10, 10}},
                      QuadrantCase{PortraitSection::UpperLeft, 31, 30, {0, 15}},
                      QuadrantCase{PortraitSection::UpperRight, 30, 31, {15, 15}},
                      QuadrantCase{PortraitSection::UpperRight, 30, 30, {15, 15}}));

TEST(LevelReaderTest, OddPictureLeavesLastColumnAndRowOut) {
  engine::Texture t(21, 21, Color(1, 1, 1, 1));
  // Only the last column and row are solution squares: no quadrant sees them.
  for (int i = 0; i < 21; ++i) {
    // 21 / 2 is 10, so the quadrants span pixels 0 to 19 on both axes and index 20 lies outside
    // them.
    t.SetPixel(20, i, Color(0, 0, 0, 0));
    t.SetPixel(i, 20, Color(0, 0, 0, 0));
  }
  for (PortraitSection s : {PortraitSection::LowerLeft, PortraitSection::UpperLeft, PortraitSection::UpperRight,
                            PortraitSection::LowerRight}) {
    const Level level = LevelReader::GetLevelFromTexture2D(t, s);
    EXPECT_EQ(level.size, engine::Vector2Int(10, 10));
    EXPECT_EQ(LevelReader::GetSquareCount(level), 0) << static_cast<int>(s);
  }
}

TEST(LevelReaderTest, BlackAndWhitePictureIsPointFilteredWithBlackSolutionSquares) {
  const Level level = LevelReader::GetLevelFromTexture2D(Picture({"#..", "##."}));
  // The grid carries no size of its own here, so width and height are passed along and must match
  // it: 3 columns of 2 cells.
  const auto tex = LevelReader::CreateBlackAndWiteTexFromLevel(level.emptyCells, 3, 2);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(tex->GetPixel(0, 0), Color::Black());
  EXPECT_EQ(tex->GetPixel(1, 0), Color::Black());
  EXPECT_EQ(tex->GetPixel(2, 0), Color::White());
  EXPECT_EQ(tex->GetPixel(0, 1), Color::Black());
  EXPECT_EQ(tex->GetPixel(1, 1), Color::White());
}

TEST(LevelReaderTest, MissingPictureOrShortPixelBlockIsLoggedAndSafe) {
  // Counts add up over the whole test, so the second error check expects 2, one from each bad
  // input.
  engine::Log::Capture capture;
  const Level none = LevelReader::GetLevelFromTexture2D(engine::TexturePtr(), PortraitSection::LowerLeft);
  EXPECT_EQ(none.size, engine::Vector2Int(0, 0));
  EXPECT_EQ(LevelReader::GetSquareCount(none), 0);
  EXPECT_TRUE(LevelReader::GetRowsHints(none).empty());
  // Checked after the count and the row hints, which shows that working on the 0 by 0 level logs
  // nothing further.
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);

  // Four cells but one pixel: the given pixel still makes (0, 0) a square, and the uncovered cell
  // (1, 1) reads as empty.
  const Level shortBlock(2, 2, {Color(0, 0, 0, 0)});
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
  EXPECT_FALSE(shortBlock.emptyCells[0][0]);
  EXPECT_TRUE(shortBlock.emptyCells[1][1]);
}

}  // namespace
