/*
 * Drives a finger over a 5 x 5 board and checks which row and column are washed. The fixture
 * starts the picture and fetches the wash component from the board; the tests send pointer events
 * and read back Focus() and four strips, a grid strip and a clue strip for each direction. A focus
 * of (-1, -1) means that nothing is washed. The tests cover a valid press, a wrong one, a paused
 * game and a press begun off the grid, and check that guessing is unaffected.
 */
#include <gtest/gtest.h>

#include "../core/board_test_support.h"
#include "engine/ui/image.h"
#include "engine/ui/texture_image.h"
#include "scenes/board_focus_wash.h"

namespace board_test {
namespace {

using engine::Vector2Int;

// The strings run from the top down while y counts from the bottom, so P[1] is y 3, a fully filled
// row, and the gap in P[2] is the empty cell (2, 2).
const std::vector<std::string> P = {
    ".....",  // y 4
    "#####",  // y 3
    "##.##",  // y 2
    ".#...",  // y 1
    "#....",  // y 0
};

class BoardFocusWashTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Play(P);
    wash = board->GetComponent<BoardFocusWash>();
    ASSERT_NE(wash, nullptr);
  }
  static bool Shown(const engine::Ref<engine::TextureImage>& strip) { return strip->node()->activeSelf(); }
  // The strip's share of its area, along the axis it is narrowed on.
  static std::pair<float, float> Span(const engine::Ref<engine::TextureImage>& strip, bool row) {
    // The anchors are fractions of the strip's area: on five lines, line i spans i/5 to (i+1)/5,
    // so row 3 gives 0.6 to 0.8 and column 1 gives 0.2 to 0.4.
    const engine::LayoutRect& r = strip->node()->rect;
    return row ? std::pair{r.anchorMin.y, r.anchorMax.y} : std::pair{r.anchorMin.x, r.anchorMax.x};
  }

  BoardFocusWash* wash = nullptr;
};

TEST_F(BoardFocusWashTest, TheRowAndColumnUnderTheFingerAreWashedWhileItPresses) {
  EXPECT_EQ(wash->Focus(), (Vector2Int{-1, -1}));
  EXPECT_FALSE(Shown(wash->gridRow));
  Press(1, 3);
  EXPECT_EQ(wash->Focus(), (Vector2Int{1, 3}));
  for (auto* strip : {&wash->gridRow, &wash->gridColumn, &wash->rowClue, &wash->columnClue}) EXPECT_TRUE(Shown(*strip));
  EXPECT_EQ(Span(wash->gridRow, true), (std::pair{0.6f, 0.8f})) << "row 3 of 5, from the bottom";
  EXPECT_EQ(Span(wash->rowClue, true), (std::pair{0.6f, 0.8f}));
  EXPECT_EQ(Span(wash->gridColumn, false), (std::pair{0.2f, 0.4f}));
  EXPECT_EQ(Span(wash->columnClue, false), (std::pair{0.2f, 0.4f}));
  EXPECT_EQ(wash->gridColumn->uvRect, (engine::Rect{0.2f, 0, 0.2f, 1})) << "the picture is cut like the strip";

  // The strip lies over the pressed square's column on screen.
  const engine::Rect cell = At(1, 3)->node()->WorldRect();
  // Right fractions of a wrong area would pass the checks above, so the strip is also compared
  // with the cell in world space.
  const engine::Rect column = wash->gridColumn->node()->WorldRect();
  EXPECT_NEAR(column.x, cell.x, 0.01f);
  EXPECT_NEAR(column.width, cell.width, 0.01f);

  MoveTo(3, 2);  // the wash follows the finger, whatever line the drag is locked to
  EXPECT_EQ(wash->Focus(), (Vector2Int{3, 2}));
  Release(3, 2);
  EXPECT_EQ(wash->Focus(), (Vector2Int{-1, -1}));
  for (auto* strip : {&wash->gridRow, &wash->gridColumn, &wash->rowClue, &wash->columnClue}) EXPECT_FALSE(Shown(*strip));
}

TEST_F(BoardFocusWashTest, AWrongPressStillShowsWhereTheFingerIs) {
  Press(2, 2);  // empty cell in square mode: wrong, the drag ends at once
  ASSERT_FALSE(board->MouseDown());
  EXPECT_EQ(wash->Focus(), (Vector2Int{2, 2}));
}

TEST_F(BoardFocusWashTest, NothingIsWashedOutsidePlayOrForAPressThatBeganElsewhere) {
  GameManager::SetGameState(GameState::Paused);
  Press(1, 3);
  EXPECT_EQ(wash->Focus(), (Vector2Int{-1, -1}));
  // Lifted while still paused, so that no press is held over into the second half of the test.
  Release(1, 3);
  GameManager::SetGameState(GameState::Playing);

  const engine::Rect grid = GameBoard::BoardImage()->node()->WorldRect();
  Send(engine::InputEvent::Type::PointerDown, {grid.x + grid.width / 2, grid.yMax() + 400});  // above the clues
  MoveTo(1, 3);
  EXPECT_EQ(wash->Focus(), (Vector2Int{-1, -1}));
}

TEST_F(BoardFocusWashTest, TheWashTakesNoPressesAndChangesNoGuess) {
  Press(1, 3);
  MoveTo(4, 3);
  // Only two pointer events are sent; the squares at x 2 and 3 are guessed because the drag fills
  // in what it jumped over.
  EXPECT_EQ(guesses.size(), 4u) << "(1, 3) to (4, 3), one report each, as without the wash";
  for (auto* strip : {&wash->gridRow, &wash->gridColumn, &wash->rowClue, &wash->columnClue})
    EXPECT_FALSE((*strip)->raycastTarget);
}

}  // namespace
}  // namespace board_test
