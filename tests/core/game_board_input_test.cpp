/*
 * Drives the board with presses, drags and releases and checks which squares get guessed, and in
 * what order. Most tests go through injected pointer events, so hit testing, edge correction, the
 * direction lock and the filling of skipped squares work together; a few call the board directly
 * to isolate one rule. A press picks a square and starts a drag, the first move off that square
 * locks the drag to a row or column, and later moves are projected onto that line. The drag ends
 * on release, on cancel or on a wrong guess.
 */
#include <gtest/gtest.h>

#include "board_test_support.h"

namespace board_test {
namespace {

using engine::Vector2Int;
using S = BoardSquareSafeSpace;

const std::vector<std::string> P = {
    ".....",  // y 4
    "#####",  // y 3
    "##.##",  // y 2
    ".#...",  // y 1
    "#....",  // y 0
};

class BoardInputTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Play(P);
    // Runs beside the base fixture's listener on the same event. It reads the static selected
    // position while the event is being raised, so cells holds the squares actually guessed, which
    // may differ from those pressed. It is added after Play, so it sees none of the level's setup.
    order = board->onGuessSquare.Add([this](bool, bool, bool, SquareFill) { cells.push_back(GameBoard::selectedSquarePosition); });
  }
  std::vector<Vector2Int> cells;  // where each guess landed
  engine::EventToken order = 0;
};

TEST_F(BoardInputTest, APressGuessesTheSquareUnderIt) {
  Press(1, 1);
  EXPECT_TRUE(At(1, 1)->guessed);
  EXPECT_EQ(cells, (std::vector<Vector2Int>{{1, 1}}));
  EXPECT_TRUE(board->MouseDown());
  Release(1, 1);
  EXPECT_FALSE(board->MouseDown()) << "releasing the pointer ends the drag";
}

TEST_F(BoardInputTest, OnlyAFreshPressActs) {
  // Calling the handler without an injected press shows that the board checks for a pointer that
  // went down in this frame, and does not rely on the call alone.
  board->OnPointerDown(At(1, 1), S::None);  // no pointer went down this frame
  EXPECT_FALSE(At(1, 1)->guessed);
  EXPECT_FALSE(board->MouseDown());
}

TEST_F(BoardInputTest, AWrongPressNearAnEdgeGoesToTheRightNeighbour) {
  Press(2, 2, 0.9f, 0.5f);  // empty cell in square mode, right zone: (3, 2) is a square
  EXPECT_FALSE(At(2, 2)->guessed);
  EXPECT_TRUE(At(3, 2)->guessed);
  EXPECT_TRUE(guesses.back().correct);
  EXPECT_EQ(GameBoard::selectedSquarePosition, (Vector2Int{3, 2}));
  Release(3, 2);

  Press(2, 2, 0.9f, 0.5f);  // the neighbour is revealed now: the pressed square is guessed, wrongly
  EXPECT_TRUE(At(2, 2)->guessed);
  EXPECT_FALSE(guesses.back().correct);
}

TEST_F(BoardInputTest, ARightPressNearAnEdgeIsNotCorrected) {
  Press(1, 2, 0.95f, 0.5f);
  EXPECT_TRUE(At(1, 2)->guessed);
  EXPECT_FALSE(At(2, 2)->guessed);
}

TEST_F(BoardInputTest, TopRightCornerTriesTheRightNeighbourFirst) {
  Press(2, 2, 0.95f, 0.95f);  // (3, 2) to the right and (2, 3) above are both squares
  EXPECT_TRUE(At(3, 2)->guessed);
  EXPECT_FALSE(At(2, 3)->guessed);
}

// One call of the correction: the square pressed, the edge zones hit, the active mode and the
// square that should be guessed instead.
struct CorrectionCase {
  const char* name;
  Vector2Int pressed;
  S zone;
  SquareFill mode;
  Vector2Int expected;
};

// Zones are tried in the order right, left, top, bottom, and a neighbour is taken if it exists and
// suits the mode. From (4, 2) with Right and Top there is no column 5, so the top neighbour (4, 3)
// wins. The function does not ask whether the pressed square already suits the mode: (1, 2) is a
// square, yet Bottom leads to (1, 1).
TEST_F(BoardInputTest, CorrectionRulesInOrder) {
  const CorrectionCase cases[] = {
      {"right", {2, 2}, S::Right, SquareFill::Square, {3, 2}},
      {"left", {2, 2}, S::Left, SquareFill::Square, {1, 2}},
      {"top", {2, 2}, S::Top, SquareFill::Square, {2, 3}},
      {"bottom, wrong kind below", {2, 2}, S::Bottom, SquareFill::Square, {2, 2}},
      {"bottom", {1, 2}, S::Bottom, SquareFill::Square, {1, 1}},
      {"right at the last column falls to top", {4, 2}, S::Right | S::Top, SquareFill::Square, {4, 3}},
      {"right at the last column, bottom below is empty", {4, 2}, S::Right | S::Bottom, SquareFill::Cross, {4, 1}},
      {"left at the first column falls to bottom", {0, 1}, S::Left | S::Bottom, SquareFill::Square, {0, 0}},
      {"right wins over top", {1, 1}, S::Right | S::Top, SquareFill::Cross, {2, 1}},
      {"no rule applies", {4, 4}, S::Right | S::Top, SquareFill::Cross, {4, 4}},
      {"no zone", {2, 2}, S::None, SquareFill::Square, {2, 2}},
  };
  for (const CorrectionCase& c : cases) {
    GameBoard::squareFillActiveMode = c.mode;
    EXPECT_EQ(board->GetAutocorrectedSquare(At(c.pressed.x, c.pressed.y), c.zone), At(c.expected.x, c.expected.y))
        << c.name;
  }
}

TEST_F(BoardInputTest, ADragFillsItsRowEvenWhenItWandersIntoTheNextOne) {
  Press(0, 3);
  MoveTo(1, 3);
  EXPECT_EQ(board->GetPointerDirection(), PointerDirection::horizontal);
  // The lock is on row 3, so only x counts: the pointer at (3, 4) is read as (3, 3), and (2, 3) is
  // filled on the way.
  MoveTo(3, 4);  // up into row 4, three columns along
  EXPECT_EQ(cells, (std::vector<Vector2Int>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  EXPECT_FALSE(At(3, 4)->guessed);
  EXPECT_FALSE(At(4, 3)->guessed);
}

TEST_F(BoardInputTest, SkippedSquaresAreGuessedInOrder) {
  Press(0, 3);
  MoveTo(3, 3);  // a fast pointer: (1, 3) and (2, 3) were never entered
  EXPECT_EQ(cells, (std::vector<Vector2Int>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  MoveTo(1, 3);  // back along the line: already revealed, nothing new
  EXPECT_EQ(cells.size(), 4u);
}

TEST_F(BoardInputTest, AVerticalDragLocksToItsColumn) {
  Press(1, 3);
  MoveTo(1, 2, 0.5f, 0.5f);
  EXPECT_EQ(board->GetPointerDirection(), PointerDirection::vertical);
  // The lock is on column 1, so (2, 1) is read as (1, 1).
  MoveTo(2, 1);  // off to the side, one row further down
  EXPECT_EQ(cells, (std::vector<Vector2Int>{{1, 3}, {1, 2}, {1, 1}}));
  MoveTo(3, 1);  // across the lock: same row, nothing along the column
  EXPECT_EQ(cells.size(), 3u);
}

TEST_F(BoardInputTest, EachPressLocksItsOwnDrag) {
  Press(0, 3);
  MoveTo(1, 3);
  ASSERT_EQ(board->GetPointerDirection(), PointerDirection::horizontal);
  Release(1, 3);
  Press(3, 3);
  // The new press clears the horizontal lock, which the release had left in place.
  EXPECT_EQ(board->GetPointerDirection(), PointerDirection::stationary) << "the lock holds until the next press";
  MoveTo(3, 2);
  EXPECT_EQ(board->GetPointerDirection(), PointerDirection::vertical);
  EXPECT_EQ(cells, (std::vector<Vector2Int>{{0, 3}, {1, 3}, {3, 3}, {3, 2}}));
}

TEST_F(BoardInputTest, APressOnARevealedSquareStillStartsADragFromIt) {
  Press(1, 3);
  Release(1, 3);
  guesses.clear();
  cells.clear();
  Press(1, 3);  // revealed: no guess, but the drag starts here
  EXPECT_TRUE(guesses.empty());
  EXPECT_TRUE(board->MouseDown());
  MoveTo(3, 3);
  EXPECT_EQ(cells, (std::vector<Vector2Int>{{2, 3}, {3, 3}}));
  EXPECT_EQ(guesses.size(), 2u) << "one report per guess";
}

TEST_F(BoardInputTest, AWrongGuessEndsTheDrag) {
  Press(0, 2);
  // The path from (0, 2) runs through x = 1, 2, 3 and 4, but the wrong guess at 2 stops it, so (3,
  // 2) and (4, 2) stay open for the second press below.
  MoveTo(4, 2);  // (2, 2) is empty: wrong in square mode
  EXPECT_EQ(cells, (std::vector<Vector2Int>{{0, 2}, {1, 2}, {2, 2}}));
  EXPECT_FALSE(board->MouseDown());
  MoveTo(4, 3);
  MoveTo(0, 3);
  EXPECT_EQ(cells.size(), 3u) << "nothing until the next press";
  Release(0, 3);
  Press(3, 2);
  MoveTo(4, 2);
  EXPECT_EQ(cells.back(), (Vector2Int{4, 2}));
}

TEST_F(BoardInputTest, CancelDragAndReleaseStopFurtherGuesses) {
  Press(0, 3);
  board->CancelDrag();
  // The pointer is still down here, so it is the cancel that blocks the guess, not a release.
  MoveTo(2, 3);
  EXPECT_EQ(cells.size(), 1u);
  Release(2, 3);
  MoveTo(4, 3);
  EXPECT_EQ(cells.size(), 1u);
}

}  // namespace
}  // namespace board_test
