/*
 * Checks how a single board square answers a press and a guess: which edge zone the press falls
 * in, which mark and colour appear, and how the colour moves over time. The zone table calls a
 * static function alone, while the other tests guess on a 2 x 2 board, step the shared FrameLoop
 * and compare the current colour with a computed point of the fade. Time passes only when a test
 * runs frames, so the order of guesses and frames decides the expected values.
 */
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "engine/ui/image.h"

namespace board_test {
namespace {

using engine::Color;
using engine::FrameLoop;

// In a 2 s fade, a channel crossing the full range moves about 0.008 per frame, so this tolerance
// still catches a fade that is one frame off.
void ExpectColor(Color expected, Color actual, float tolerance = 2e-3f) {
  EXPECT_NEAR(expected.r, actual.r, tolerance);
  EXPECT_NEAR(expected.g, actual.g, tolerance);
  EXPECT_NEAR(expected.b, actual.b, tolerance);
  EXPECT_NEAR(expected.a, actual.a, tolerance);
}

struct ZoneCase {
  float u, v;
  BoardSquareSafeSpace expected;
};

TEST(BoardSquareZoneTest, EdgeZonesByPressPosition) {
  using S = BoardSquareSafeSpace;
  // With a margin of 0.2, u below 0.2 is Left and v above 0.8 is Top. A press exactly on the
  // margin, (0.2, 0.8), belongs to no zone.
  const ZoneCase cases[] = {
      {0.1f, 0.95f, S::Left | S::Top}, {0.5f, 0.5f, S::None},        {0.9f, 0.5f, S::Right},
      {0.5f, 0.1f, S::Bottom},         {0.95f, 0.05f, S::Right | S::Bottom}, {0.2f, 0.8f, S::None},
  };
  for (const ZoneCase& c : cases)
    EXPECT_EQ(BoardSquare::SafeSpaceAt(c.u, c.v, 0.2f), c.expected) << c.u << ", " << c.v;
}

class BoardSquareTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The first string is the row y = 1.
    Play({"#.", ".#"});  // (0, 1) and (1, 0) are squares
    FrameLoop::RunFrame();  // a frame's time, as a guess from a press has
  }
};

TEST_F(BoardSquareTest, PressPositionIsReadInTheSquaresOwnRectangle) {
  BoardSquare* square = At(1, 1);
  engine::PointerEventData e;
  // It has no starting value, so the method must write it even when the answer is None.
  BoardSquareSafeSpace zone;
  e.position = PointOn(1, 1, 0.1f, 0.95f);
  square->IsInputInsideSafeSpace(e, zone);
  EXPECT_EQ(zone, BoardSquareSafeSpace::Left | BoardSquareSafeSpace::Top);
  e.position = PointOn(1, 1, 0.5f, 0.5f);
  square->IsInputInsideSafeSpace(e, zone);
  EXPECT_EQ(zone, BoardSquareSafeSpace::None);
}

TEST_F(BoardSquareTest, WrongCrossOnASquareShowsTheSquareFadingFromRed) {
  BoardSquare* square = At(0, 1);
  EXPECT_FALSE(square->GuessSquareFill(SquareFill::Cross));
  EXPECT_TRUE(square->guessed);
  EXPECT_EQ(square->Image()->sprite, square->squareMark) << "it shows its solution";
  const Color red = square->wrongColor;  // as authored
  // The guess itself already applies one frame of the 2 s fade, so 59 more frames reach 1 s.
  ExpectColor(Color::Lerp(red, square->squareColor, (1 / 60.f) / 2), square->CurrentColor());
  FrameLoop::RunFrames(59);  // 1 s
  ExpectColor(Color::Lerp(red, square->squareColor, 0.5f), square->CurrentColor());
  FrameLoop::RunFrames(61);
  ExpectColor(square->squareColor, square->CurrentColor());
}

TEST_F(BoardSquareTest, RightFillFadesInAndRightCrossShowsAtOnce) {
  BoardSquare* fill = At(1, 0);
  EXPECT_TRUE(fill->GuessSquareFill(SquareFill::Square));
  ExpectColor(Color::Lerp(fill->squareAnimColor, fill->squareColor, (1 / 60.f) / 0.25f), fill->CurrentColor());
  // The fade lasts 15 frames; 1 + 7 gives 8/15 of the way, and ten more run past the end.
  FrameLoop::RunFrames(7);  // 8/60 s of 0.25 s
  ExpectColor(Color::Lerp(fill->squareAnimColor, fill->squareColor, (8 / 60.f) / 0.25f), fill->CurrentColor());
  FrameLoop::RunFrames(10);
  ExpectColor(fill->squareColor, fill->CurrentColor());

  BoardSquare* cross = At(0, 0);
  EXPECT_TRUE(cross->GuessSquareFill(SquareFill::Cross));
  EXPECT_EQ(cross->Image()->sprite, cross->crossMark);
  ExpectColor(cross->crossColor, cross->CurrentColor());
  FrameLoop::RunFrame();
  ExpectColor(cross->crossColor, cross->CurrentColor());
}

TEST_F(BoardSquareTest, WrongFillOnAnEmptyCellShowsTheCrossFadingFromRed) {
  BoardSquare* square = At(1, 1);
  EXPECT_FALSE(square->GuessSquareFill(SquareFill::Square));
  EXPECT_EQ(square->Image()->sprite, square->crossMark);
  FrameLoop::RunSeconds(2.1f);
  ExpectColor(square->crossColor, square->CurrentColor());
}

TEST_F(BoardSquareTest, ClearingStopsTheEffectAndStaysTransparent) {
  BoardSquare* square = At(0, 1);
  // Set by hand so that the reset in ClearSquare can be seen.
  square->locked = true;
  square->GuessSquareFill(SquareFill::Cross);
  FrameLoop::RunSeconds(0.5f);
  square->ClearSquare();
  EXPECT_FALSE(square->guessed);
  EXPECT_FALSE(square->locked);
  ExpectColor(Color::Clear(), square->CurrentColor());
  // The interrupted fade had 1.5 s left, so an effect still running would have recoloured the
  // square by now.
  FrameLoop::RunSeconds(2);
  ExpectColor(Color::Clear(), square->CurrentColor());
}

}  // namespace
}  // namespace board_test
