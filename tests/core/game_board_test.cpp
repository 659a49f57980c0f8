/*
 * Covers the board from building a level to tearing it down: squares, clues and pool, the judging
 * of guesses, hints, automatic crosses, the initial crosses and the animated back image. Most
 * tests call Play with a small text picture, guess squares directly and compare the recorded
 * reports with the board's counters, clue widgets and pixels. Levels are rebuilt on the same
 * board, so later parts of a test also exercise reset and reuse. Animation checks depend on exact
 * frame counts, because a flash takes its first step in the call that starts it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board_test_support.h"
#include "core/game_board_full_screen_transitioner.h"
#include "core/gameboard_back_image.h"
#include "core/level_reader.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace board_test {
namespace {

using engine::FrameLoop;
using engine::Vector2Int;

// Asymmetric on both axes, so a flipped axis cannot pass.
const std::vector<std::string> P10 = {
    "#########.",  // y 9
    "..........",  // y 8: no runs
    "##.#..###.",  // y 7
    "#.........",  // y 6
    "#.........",  // y 5
    "..........",  // y 4
    "....##....",  // y 3
    "..........",  // y 2
    "..........",  // y 1
    "#........#",  // y 0
};

// Returns the clue texts in widget order, so a comparison checks the reading order as well as the
// numbers.
std::vector<std::string> Numbers(const RowHint* hint) {
  std::vector<std::string> out;
  for (const auto& ref : hint->hints()) out.push_back(ref->text);
  return out;
}

// --- building ------------------------------------------------------------

TEST_F(BoardTest, SquaresFollowTheLevelWithRowZeroAtTheBottom) {
  Play(P10);
  EXPECT_EQ(GameBoard::size, (Vector2Int{10, 10}));
  EXPECT_EQ(GameBoard::squareSize, (engine::Vector2{75, 75}));
  // Rows from the top hold 9, 6, 1, 1, 2 and 2 squares, 21 in all; the other four are empty.
  EXPECT_EQ(board->LevelSquareCount(), 21);
  ASSERT_EQ(board->Squares().size(), 10u);
  EXPECT_EQ(At(0, 9)->fill, SquareFill::Square);
  EXPECT_EQ(At(9, 9)->fill, SquareFill::Cross);
  EXPECT_EQ(At(9, 0)->fill, SquareFill::Square);
  EXPECT_EQ(At(1, 0)->fill, SquareFill::Cross);
  EXPECT_EQ(At(4, 3)->position, (Vector2Int{4, 3}));
  EXPECT_EQ(At(4, 3)->gameBoard.Get(), board);

  const engine::Rect grid = GameBoard::BoardImage()->node()->WorldRect();
  const engine::Rect first = At(0, 0)->node()->WorldRect();
  EXPECT_NEAR(first.x, grid.x, 0.01f);
  EXPECT_NEAR(first.y, grid.y, 0.01f) << "row 0 at the bottom";
  EXPECT_NEAR(first.width, 75, 0.01f);
  const engine::Rect last = At(9, 9)->node()->WorldRect();
  EXPECT_NEAR(last.xMax(), grid.xMax(), 0.01f);
  EXPECT_NEAR(last.yMax(), grid.yMax(), 0.01f);
  // Squares are 75 wide, so column 3 starts 225 and row 7 starts 525 from the grid's lower left
  // corner.
  EXPECT_NEAR(At(3, 7)->node()->WorldRect().x, grid.x + 3 * 75, 0.01f);
  EXPECT_NEAR(At(3, 7)->node()->WorldRect().y, grid.y + 7 * 75, 0.01f);
  for (const auto& column : board->Squares())
    for (const auto& ref : column) {
      EXPECT_TRUE(ref->node()->activeInHierarchy());
      EXPECT_FALSE(ref->guessed);
    }
}

TEST_F(BoardTest, CluesReadLeftToRightAndTopFirstBesideTheirLines) {
  Play(P10);
  ASSERT_EQ(board->RowHints().size(), 10u);
  ASSERT_EQ(board->ColumnHints().size(), 10u);
  EXPECT_EQ(Numbers(board->RowHints()[7].Get()), (std::vector<std::string>{"2", "1", "3"}));
  EXPECT_EQ(Numbers(board->RowHints()[0].Get()), (std::vector<std::string>{"1", "1"}));
  EXPECT_TRUE(Numbers(board->RowHints()[8].Get()).empty());
  // Column 0 has squares at y 9, then 7 to 5, then 0, which read from the top as 1, 3, 1. Read
  // from the bottom they would be the same, so the sequence check below pins the direction: the
  // first run is the one at y 9.
  EXPECT_EQ(Numbers(board->ColumnHints()[0].Get()), (std::vector<std::string>{"1", "3", "1"}));
  EXPECT_EQ(Numbers(board->ColumnHints()[3].Get()), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(board->ColumnSquareSequences()[0].sequences.front(), (SquareSequence::Sequence{9, 1}));

  const engine::Rect grid = GameBoard::BoardImage()->node()->WorldRect();
  const engine::Node* row7 = board->RowHints()[7]->node();
  EXPECT_NEAR(row7->WorldPosition().y, At(0, 7)->node()->WorldRect().center().y, 0.01f);
  EXPECT_NEAR(row7->WorldRect().xMax(), grid.x - 10, 0.01f);
  // The clue strip is sized as a share of the grid's side, 10 squares of 75.
  EXPECT_NEAR(row7->LocalSize().x, board->hintSize * 750, 0.01f);
  const engine::Node* column3 = board->ColumnHints()[3]->node();
  EXPECT_NEAR(column3->WorldPosition().x, At(3, 0)->node()->WorldRect().center().x, 0.01f);
  EXPECT_NEAR(column3->WorldPosition().y, grid.yMax() + 10, 0.01f);
  EXPECT_NEAR(column3->LocalSize().y, board->hintSize * 750, 0.01f);
}

// A board side length with the background and the clue text size it should select.
struct SizeCase {
  int cells;
  bool tenBackground, fifteenBackground;
  GameBoardSize clueSize;
};

// Size 5 has a background of its own but shares the clue size of the 15 board, so the two choices
// are checked apart.
TEST_F(BoardTest, BoardSizePicksBackgroundAndClueSize) {
  for (const SizeCase& c : {SizeCase{5, false, false, GameBoardSize::s15x15}, SizeCase{10, true, false, GameBoardSize::s10x10},
                            SizeCase{15, false, true, GameBoardSize::s15x15}}) {
    std::vector<std::string> rows(static_cast<size_t>(c.cells), std::string(static_cast<size_t>(c.cells), '.'));
    // The first text row is the top one, so this square sits at y = cells - 1 and that row's clue
    // is the one with a number to measure.
    rows[0][0] = '#';
    Play(rows);
    const engine::SpritePtr& bg = GameBoard::BoardImage()->sprite;
    EXPECT_EQ(bg == board->background10, c.tenBackground) << c.cells;
    EXPECT_EQ(bg == board->background15, c.fifteenBackground) << c.cells;
    EXPECT_EQ(bg == board->background5, !c.tenBackground && !c.fifteenBackground) << c.cells;
    const RowHint* hint = board->RowHints()[static_cast<size_t>(c.cells - 1)].Get();
    ASSERT_EQ(hint->hints().size(), 1u);
    const engine::Vector2 expected = c.clueSize == GameBoardSize::s10x10 ? hint->textSize10x10 : hint->textSize15x15;
    EXPECT_EQ(hint->hints()[0]->node()->rect.sizeDelta, expected) << c.cells;
    // The back image is reached through the board's backImage reference and is not a component of
    // the board's own node.
    EXPECT_EQ(board->GetComponent<GameboardBackImage>() == nullptr, true);
    EXPECT_EQ(board->backImage->Width(), c.cells);
  }
}

// Each quadrant here holds a single square, so a count of 1 also shows that the rest of the
// picture was left out.
TEST_F(BoardTest, QuadrantLevelIsHalfThePictureFromItsOrigin) {
  // A 20 × 20 picture whose upper-right quadrant holds one square at its (0, 0).
  std::vector<std::string> rows(20, std::string(20, '.'));
  // Text row 9 of 20 is y = 19 - 9 = 10. The upper right quadrant starts at (10, 10), so the
  // square moves to (0, 0) on the board.
  rows[9][10] = '#';   // picture pixel (10, 10)
  rows[19][0] = '#';   // picture pixel (0, 0)
  board->ResetBoard();
  board->CreateLevel(Picture(rows), PortraitSection::UpperRight);
  EXPECT_EQ(GameBoard::size, (Vector2Int{10, 10}));
  EXPECT_EQ(board->LevelSquareCount(), 1);
  EXPECT_EQ(At(0, 0)->fill, SquareFill::Square);
  board->ResetBoard();
  board->CreateLevel(Picture(rows), PortraitSection::LowerLeft);
  EXPECT_EQ(At(0, 0)->fill, SquareFill::Square);
  EXPECT_EQ(board->LevelSquareCount(), 1);
}

TEST_F(BoardTest, SquaresComeFromThePoolAndAWarmPoolMakesNone) {
  ObjectPool<BoardSquare>* pool = board->SquarePool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 100u) << "made when the board is created";
  Play(P10);
  EXPECT_EQ(pool->Count(), 100u);
  // PoolIndex is the number of squares handed out, while Count is the number that exist; they
  // agree here because 10 by 10 uses up the prepared 100.
  EXPECT_EQ(pool->PoolIndex(), 100);
  Play(std::vector<std::string>(15, std::string(15, '#')));
  EXPECT_EQ(pool->Count(), 225u) << "more on demand";
  const BoardSquare* corner = At(14, 14);
  Play(P10);
  EXPECT_EQ(pool->Count(), 225u);
  // Counts the active nodes directly, since a square left active after the 15 board would still be
  // drawn or hit although the pool's numbers look right.
  size_t active = 0;
  for (size_t i = 0; i < pool->Count(); ++i) active += pool->At(i)->node()->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 100u) << "the rest is back in the pool, inactive";
  Play(std::vector<std::string>(15, std::string(15, '#')));
  EXPECT_EQ(pool->Count(), 225u) << "starting a puzzle with enough squares makes no new square";
  // The same object returns to the same cell, so squares are handed out in a repeatable order
  // after a reset.
  EXPECT_EQ(At(14, 14), corner);
}

TEST_F(BoardTest, ASecondBoardRefusesItself) {
  // The capture must exist before the second board is created, because the error is logged during
  // that creation.
  engine::Log::Capture log;
  GameBoard* second = engine::Node::Create("Other")->AddComponent<GameBoard>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Multiple gameboards on the scene"));
  EXPECT_EQ(GameBoard::Instance(), board);
  // The refused component is only marked for destruction at this point, so the pointer can still
  // be asked about it.
  EXPECT_TRUE(second->IsBeingDestroyed());
}

// --- judging -------------------------------------------------------------

const std::vector<std::string> P5 = {
    "#....",  // y 4
    ".....",  // y 3: no runs
    "##.#.",  // y 2
    ".....",  // y 1
    "....#",  // y 0
};

// A single guess on a new level; counted is the number of solution squares the board should have
// counted afterwards.
struct JudgeCase {
  const char* name;
  SquareFill mode;
  Vector2Int cell;
  Guess expected;
  int counted;
};

// The reported type is the cell's true kind, not the mode used: a cross on the square (0, 2)
// reports Square. Squares count once revealed, rightly or wrongly, while empty cells never do. (0,
// 2) completes nothing because row 2 still needs (1, 2) and (3, 2), and column 0 still needs (0,
// 4).
TEST_F(BoardTest, EveryBranchOfAGuess) {
  const std::vector<JudgeCase> cases = {
      {"right fill", SquareFill::Square, {0, 2}, {true, false, false, SquareFill::Square}, 1},
      {"wrong cross on a square, still counted", SquareFill::Cross, {0, 2}, {false, false, false, SquareFill::Square}, 1},
      {"right cross", SquareFill::Cross, {2, 2}, {true, false, false, SquareFill::Cross}, 0},
      {"wrong fill on an empty cell", SquareFill::Square, {2, 2}, {false, false, false, SquareFill::Cross}, 0},
      {"completes the lone run of row 0 and column 4", SquareFill::Square, {4, 0}, {true, false, true, SquareFill::Square}, 1},
  };
  for (const JudgeCase& c : cases) {
    // Every case gets a rebuilt level, as a revealed cell would ignore the next guess on it.
    Play(P5);
    GameBoard::squareFillActiveMode = c.mode;
    GuessAt(c.cell.x, c.cell.y);
    ASSERT_EQ(guesses.size(), 1u) << c.name;
    EXPECT_EQ(guesses[0], c.expected) << c.name;
    EXPECT_EQ(board->GuessedSquares(), c.counted) << c.name;
    EXPECT_TRUE(At(c.cell.x, c.cell.y)->guessed) << c.name;
  }
}

TEST_F(BoardTest, IgnoredGuessesRaiseNothing) {
  Play(P5);
  GuessAt(0, 2);
  guesses.clear();
  GuessAt(0, 2);  // already revealed
  // A locked square refuses the guess even while the game is being played, and can be guessed
  // again once unlocked.
  At(1, 2)->locked = true;
  GuessAt(1, 2);
  EXPECT_FALSE(At(1, 2)->guessed);
  At(1, 2)->locked = false;
  for (GameState state : {GameState::Paused, GameState::NoGame}) {
    GameManager::SetGameState(state);
    GuessAt(1, 2);
  }
  EXPECT_TRUE(guesses.empty());
  EXPECT_FALSE(At(1, 2)->guessed);
  // Only the first guess on (0, 2) was counted.
  EXPECT_EQ(board->GuessedSquares(), 1);
}

// The level has 5 squares. Four right guesses leave (4, 0); the wrong cross reveals it as well,
// which brings the count to 5 of 5 and ends its row and column.
TEST_F(BoardTest, WrongGuessOnTheLastSquareStillFinishesTheLevel) {
  Play(P5);
  for (Vector2Int c : {Vector2Int{0, 4}, {0, 2}, {1, 2}, {3, 2}}) GuessAt(c.x, c.y);
  EXPECT_FALSE(guesses.back().finished);
  GameBoard::squareFillActiveMode = SquareFill::Cross;
  GuessAt(4, 0);
  EXPECT_EQ(guesses.back(), (Guess{false, true, true, SquareFill::Square}));
  EXPECT_EQ(board->GuessedSquares(), board->LevelSquareCount());
}

TEST_F(BoardTest, FinishedRunsGreyOutAndCompletedLinesFlashAndPulse) {
  Play(P5);
  const RowHint* row2 = board->RowHints()[2].Get();
  GuessAt(0, 2);
  // Row 2 has the runs 2 and 1. The first clue is finished once both (0, 2) and (1, 2) are
  // revealed, and the line once (3, 2) follows.
  EXPECT_FALSE(row2->IsFinished(0));
  GuessAt(1, 2);
  EXPECT_TRUE(row2->IsFinished(0));
  EXPECT_FALSE(row2->IsCompleted());
  EXPECT_TRUE(guesses.back().completedLine) << "column 1 holds just this square";
  EXPECT_TRUE(board->ColumnHints()[1]->IsCompleted());
  EXPECT_EQ(row2->hints()[0]->color, row2->completedTextColor);
  EXPECT_NE(row2->hints()[1]->color, row2->completedTextColor);

  GuessAt(3, 2);
  EXPECT_TRUE(row2->IsCompleted());
  EXPECT_TRUE(guesses.back().completedLine);
  EXPECT_TRUE(board->ColumnHints()[3]->IsCompleted()) << "column 3's only run is (2, 1)";
  FrameLoop::RunFrames(6);  // 7/60 s: one cell out (0.075 s) has begun, two out (0.15 s) not yet
  // Held by reference, so the loop after the long wait reads the layer as it is then and not a
  // copy from now.
  const auto& flash = *board->backImage->pixels();
  EXPECT_GT(flash[PixelAnimatedImage::FlattenIndex(3, 2, 5)].a, 0.f) << "the flash starts at the guessed cell";
  EXPECT_GT(flash[PixelAnimatedImage::FlattenIndex(2, 2, 5)].a, 0.f) << "spreads along the row";
  EXPECT_GT(flash[PixelAnimatedImage::FlattenIndex(3, 3, 5)].a, 0.f) << "and along the column";
  // (0, 2) is three cells from the guess and (3, 0) is two, so their starts at 0.225 s and 0.15 s
  // lie after 7/60 s, about 0.117 s.
  EXPECT_EQ(flash[PixelAnimatedImage::FlattenIndex(0, 2, 5)].a, 0.f);
  EXPECT_EQ(flash[PixelAnimatedImage::FlattenIndex(3, 0, 5)].a, 0.f);
  EXPECT_EQ(flash[PixelAnimatedImage::FlattenIndex(0, 0, 5)].a, 0.f) << "off both lines";
  EXPECT_NE(row2->background->color, row2->defaultColor) << "the clue pulses";
  // On a board of 5 a flash lasts at most 0.075 * 4 + 0.5 = 0.8 s, so everything has faded by now.
  FrameLoop::RunSeconds(1.5f);
  for (const engine::Color& c : flash) EXPECT_EQ(c.a, 0.f);
  EXPECT_EQ(row2->background->color, row2->defaultColor);
}

TEST_F(BoardTest, RowFlashSpreadsFromTheGuessedCellAndLastsItsTime) {
  Play(P10);
  GameboardBackImage* back = board->backImage.Get();
  // 10 wide, from x = 2: T = 0.075 * max(8, 2) + 0.5 = 1.1 s.
  engine::RoutineHandle flash = back->AnimateRow(2, 7);  // first step: one frame's time
  const auto& layer = *back->pixels();
  auto alphaAt = [&](int x, int y) { return layer[static_cast<size_t>(PixelAnimatedImage::FlattenIndex(x, y, 10))].a; };
  EXPECT_GT(alphaAt(2, 7), 0.f);
  // The neighbour starts 0.075 s after the origin, and only 1/60 s has been played.
  EXPECT_EQ(alphaAt(1, 7), 0.f);
  EXPECT_EQ(alphaAt(2, 6), 0.f) << "one row only";
  // 65/60 s is about 1.083 s, just short of 1.1 s; the three frames after it pass the end.
  FrameLoop::RunFrames(64);  // 65/60 s
  EXPECT_TRUE(flash.Running());
  FrameLoop::RunFrames(3);  // 68/60 s > 1.1 s
  EXPECT_TRUE(flash.Done());
  for (int x = 0; x < 10; ++x) EXPECT_EQ(alphaAt(x, 7), 0.f);
  EXPECT_EQ(back->GetPixelColor(1).a, 0.f);

  engine::RoutineHandle column = back->AnimateColumn(4, 9);  // T = 0.075 * max(1, 9) + 0.5 = 1.175 s
  FrameLoop::RunFrames(70);                                  // 71/60 s
  EXPECT_TRUE(column.Running());
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(column.Done());
}

TEST_F(BoardTest, ModeSweepRisesOnItsOwnLayerAndRemovesIt) {
  Play(P10);
  GameboardBackImage* back = board->backImage.Get();
  // The count is taken before the sweep starts, so the test does not depend on how many layers the
  // image already has.
  const size_t layers = back->overridePixels().size();
  back->AnimateInputModeChange(false);
  ASSERT_EQ(back->overridePixels().size(), layers + 1);
  FrameLoop::RunFrames(10);
  // This refers to the sweep's own layer, which leaves the list when the sweep ends, so it must
  // not be read after the next wait.
  const auto& sweep = *back->overridePixels().back();
  EXPECT_GT(sweep[0].a, 0.f) << "the bottom row leads";
  EXPECT_EQ(sweep[PixelAnimatedImage::FlattenIndex(0, 9, 10)].a, 0.f);
  // With the 10 frames already run this is well past the sweep's 1.25 s.
  FrameLoop::RunSeconds(1.3f);  // T = 0.075 * 10 + 0.5
  EXPECT_EQ(back->overridePixels().size(), layers);
  back->node()->SetActive(false);
  back->AnimateInputModeChange(true);
  EXPECT_EQ(back->overridePixels().size(), layers) << "an inactive back image does not sweep";
}

// Crossing all of row 3 leaves no open cell, yet no report may claim a completed line. The empty
// clue still answers complete, so the board cannot use that answer alone to decide that a guess
// completed something.
TEST_F(BoardTest, ALineWithoutRunsNeverCompletes) {
  Play(P5);
  GameBoard::squareFillActiveMode = SquareFill::Cross;
  for (int x = 0; x < 5; ++x) GuessAt(x, 3);
  ASSERT_EQ(guesses.size(), 5u);
  for (const Guess& g : guesses) EXPECT_FALSE(g.completedLine);
  EXPECT_TRUE(board->RowHints()[3]->IsCompleted()) << "it shows nothing and counts as complete";
}

TEST_F(BoardTest, AutoCompleteCrossesTheRestOfAFinishedLineSilently) {
  // Both settings play the same guesses, which shows that the extra crosses come from the flag and
  // not from judging.
  for (bool autoComplete : {true, false}) {
    Play(P5, autoComplete);
    GuessAt(0, 2);
    GuessAt(1, 2);
    // This ends row 2 and column 3 together: the row gains crosses at (2, 2) and (4, 2), the
    // column at (3, 4) among others. (2, 4) lies on no completed line and stays open.
    GuessAt(3, 2);
    EXPECT_EQ(guesses.size(), 3u) << "the added crosses raise nothing";
    EXPECT_EQ(At(2, 2)->guessed, autoComplete);
    EXPECT_EQ(At(4, 2)->guessed, autoComplete);
    EXPECT_EQ(At(3, 4)->guessed, autoComplete) << "column 3 completed as well";
    EXPECT_FALSE(At(2, 4)->guessed);
    EXPECT_EQ(board->GuessedSquares(), 3);
    if (autoComplete) {
      EXPECT_EQ(At(4, 2)->CurrentColor(), At(4, 2)->crossColor);
    }
  }
}

// With hints on, the cell's true kind replaces the active mode for as long as the balance lasts.
// The balance goes 2, 1, 0, and then stays at 0 while the third guess is judged by the mode again.
TEST_F(BoardTest, HintsForceRightGuessesWhileTheBalanceLasts) {
  Play(P5);
  GameSettings::SetHints(2);
  LevelManager::SetIsHintsEnabled(true);
  GameBoard::squareFillActiveMode = SquareFill::Square;
  GuessAt(2, 2);  // an empty cell: the hint crosses it
  EXPECT_EQ(GameSettings::Hints(), 1) << "one hint per guess";
  GameBoard::squareFillActiveMode = SquareFill::Cross;
  GuessAt(0, 2);  // a square: the hint fills it
  EXPECT_EQ(GameSettings::Hints(), 0);
  EXPECT_TRUE(guesses[0].correct);
  EXPECT_TRUE(guesses[1].correct);
  GuessAt(0, 4);  // no hint left: the active mode (cross) on a square, wrong
  EXPECT_FALSE(guesses[2].correct);
  EXPECT_EQ(GameSettings::Hints(), 0);
}

// One guess with the hint switch and balance before it, and the result and balance expected after
// it.
struct HintCase {
  const char* name;
  bool enabled;
  int balance;
  SquareFill mode;
  Vector2Int cell;
  bool correct;
  int balanceAfter;
};

// The last case shows that a hint is paid for even when the active mode would have been right
// without it.
TEST_F(BoardTest, AHintIsSpentOnlyWhenSwitchedOnAndAvailable) {
  const HintCase cases[] = {
      {"switched off: the active mode, balance kept", false, 5, SquareFill::Square, {2, 2}, false, 5},
      {"switched on, none left: the active mode", true, 0, SquareFill::Square, {2, 2}, false, 0},
      {"switched on: an empty cell is crossed", true, 1, SquareFill::Square, {2, 2}, true, 0},
      {"switched on: a square is filled", true, 3, SquareFill::Cross, {0, 2}, true, 2},
      {"switched on, already right: still costs one", true, 1, SquareFill::Square, {0, 2}, true, 0},
  };
  for (const HintCase& c : cases) {
    Play(P5);
    // Set anew for each case, because the balance and the switch are shared state that Play does
    // not touch.
    GameSettings::SetHints(c.balance);
    LevelManager::SetIsHintsEnabled(c.enabled);
    GameBoard::squareFillActiveMode = c.mode;
    GuessAt(c.cell.x, c.cell.y);
    ASSERT_EQ(guesses.size(), 1u) << c.name;
    EXPECT_EQ(guesses[0].correct, c.correct) << c.name;
    EXPECT_EQ(GameSettings::Hints(), c.balanceAfter) << c.name;
  }
}

TEST_F(BoardTest, AFinishedLineIsNotCompletedAgain) {
  Play(P5);
  for (Vector2Int c : {Vector2Int{0, 2}, {1, 2}, {3, 2}}) GuessAt(c.x, c.y);
  ASSERT_TRUE(guesses.back().completedLine);
  // Without this wait the first flash would still colour the layer and hide whether a second one
  // had started.
  FrameLoop::RunSeconds(1.5f);  // the flash and the pulse are over
  GameBoard::squareFillActiveMode = SquareFill::Cross;
  GuessAt(2, 2);  // an open cell of the finished row; column 2 has no runs
  EXPECT_EQ(guesses.back(), (Guess{true, false, false, SquareFill::Cross}));
  FrameLoop::RunFrames(3);
  for (const engine::Color& c : *board->backImage->pixels()) EXPECT_EQ(c.a, 0.f) << "no second flash";
  EXPECT_EQ(board->RowHints()[2]->background->color, board->RowHints()[2]->defaultColor) << "no second pulse";
}

TEST_F(BoardTest, AGuessEndingARowAndAColumnFlashesBothFromItsCell) {
  // (3, 2) ends both row 2 and column 3: the row flash spreads along y = 2
  // from x = 3 and the column flash along x = 3 from y = 2.
  Play(P5);
  for (Vector2Int c : {Vector2Int{0, 2}, {1, 2}}) GuessAt(c.x, c.y);
  GuessAt(3, 2);
  // Together with the step taken in the call this makes 3/60 s, or 0.05 s, less than the 0.075 s a
  // neighbour needs.
  FrameLoop::RunFrames(2);
  const auto& flash = *board->backImage->pixels();
  auto a = [&](int x, int y) { return flash[static_cast<size_t>(PixelAnimatedImage::FlattenIndex(x, y, 5))].a; };
  EXPECT_GT(a(3, 2), 0.f);
  EXPECT_EQ(a(2, 2), 0.f) << "a neighbour 0.075 s out has not begun after 3/60 s";
  EXPECT_EQ(a(3, 3), 0.f);
  // About 0.117 s lies between one step out at 0.075 s and two steps out at 0.15 s, so just the
  // direct neighbours on the two lines have joined.
  FrameLoop::RunFrames(4);  // 7/60 s
  EXPECT_GT(a(2, 2), 0.f);
  EXPECT_GT(a(4, 2), 0.f);
  EXPECT_GT(a(3, 1), 0.f);
  EXPECT_GT(a(3, 3), 0.f);
  EXPECT_EQ(a(1, 2), 0.f);
  EXPECT_EQ(a(2, 3), 0.f) << "only the two lines";
}

// --- initial crosses -----------------------------------------------------

TEST_F(BoardTest, InitialCrossesRevealHalfTheEmptyCellsTheSameWayForAKey) {
  // 10 × 10 with 55 squares: 45 empty cells.
  std::vector<std::string> rows(10, std::string(10, '#'));
  // Places ten gaps in each of the four top rows and five in the next. As i runs through ten
  // values, i * 7 % 10 takes each column once, so no gap is placed twice and the total is exactly
  // 45.
  for (int i = 0; i < 45; ++i) rows[static_cast<size_t>(i / 10)][static_cast<size_t>((i * 7) % 10)] = '.';
  const auto picture = Picture(rows);
  int empty = 0;
  for (const auto& r : rows) empty += static_cast<int>(std::count(r.begin(), r.end(), '.'));
  ASSERT_EQ(empty, 45);

  // Rebuilds the level from the same picture with another key, so any difference in the result
  // comes from the key.
  auto crossesFor = [&](int key) {
    board->ResetBoard();
    board->CreateLevel(picture, true, true, key);
    return Revealed();
  };
  auto toSet = [](const std::vector<Vector2Int>& v) {
    std::set<std::pair<int, int>> s;
    for (auto c : v) s.insert({c.x, c.y});
    return s;
  };
  GameManager::SetGameState(GameState::Playing);
  const auto first = crossesFor(7);
  // Half of 45 is 22.5, rounded down to 22.
  EXPECT_EQ(first.size(), 22u);
  for (Vector2Int c : first) EXPECT_EQ(At(c.x, c.y)->fill, SquareFill::Cross);
  EXPECT_EQ(board->GuessedSquares(), 0) << "crosses count nothing";
  EXPECT_EQ(toSet(crossesFor(7)), toSet(first)) << "same key, same crosses";
  EXPECT_NE(toSet(crossesFor(8)), toSet(first));

  // A restart places them again through the same call.
  board->ClearBoard();
  // The clear must remove the old crosses, otherwise the comparison below could pass without any
  // being placed again.
  EXPECT_TRUE(Revealed().empty());
  board->AddInitialMarkedCrosses(7, 0.5f);
  EXPECT_EQ(toSet(Revealed()), toSet(first));
  board->ClearBoard();
  // A share above 1 must not ask for more cells than exist: 3 * 45 would be 135 draws from a list
  // of 45.
  board->AddInitialMarkedCrosses(7, 3.f);
  EXPECT_EQ(Revealed().size(), 45u) << "the share is clamped to 1";
}

TEST_F(BoardTest, InitialCrossesAreDrawnFromTheEmptyCellsColumnByColumn) {
  // The list runs x ascending, y ascending within a column; each draw takes an
  // index of what is left and the rest keeps its order. Replaying the draws on
  // the shared generator must land on the same cells.
  std::vector<std::string> rows = {"#..#.", ".#...", "..#.#", "#...#", ".##.."};
  board->ResetBoard();
  board->CreateLevel(Picture(rows), true, false, 11);
  const std::vector<Vector2Int> placed = Revealed();

  std::vector<Vector2Int> empty;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      if (rows[static_cast<size_t>(4 - y)][static_cast<size_t>(x)] != '#') empty.push_back({x, y});
  // The picture has 9 squares in 25 cells, so 16 are empty and half of them, 8, are drawn.
  ASSERT_EQ(empty.size(), 16u);
  // Seeds with the key given to CreateLevel, directly before the first draw, because any draw in
  // between would shift the sequence.
  engine::Random::InitState(11);
  std::set<std::pair<int, int>> expected;
  for (int i = 0; i < 8; ++i) {
    // The range shrinks with the list, from 16 choices on the first draw to 9 on the eighth.
    const int k = engine::Random::Range(0, static_cast<int>(empty.size()));
    expected.insert({empty[static_cast<size_t>(k)].x, empty[static_cast<size_t>(k)].y});
    // Erasing keeps the order of the rest. Moving the last entry into the gap would make later
    // draws name other cells.
    empty.erase(empty.begin() + k);
  }
  std::set<std::pair<int, int>> actual;
  for (Vector2Int c : placed) actual.insert({c.x, c.y});
  EXPECT_EQ(actual, expected);
  for (Vector2Int c : placed) EXPECT_EQ(At(c.x, c.y)->CurrentColor(), At(c.x, c.y)->crossColor) << "shown at once";
}

// --- composition ---------------------------------------------------------

TEST_F(BoardTest, TwoFlashesAndTheSweepComposeTheBackImageOncePerFrame) {
  Play(P10);
  GameboardBackImage* back = board->backImage.Get();
  back->AnimateRow(2, 7);
  back->AnimateColumn(4, 9);
  back->AnimateInputModeChange(true);
  // Moves past the frame in which the animations start, so the count is steady when the loop
  // begins.
  FrameLoop::RunFrame();
  for (int frame = 0; frame < 20; ++frame) {
    const int before = back->ComposeCount();
    FrameLoop::RunFrame();
    EXPECT_EQ(back->ComposeCount(), before + 1) << "frame " << frame;
  }
  // The longest of the three is the sweep at 1.25 s, so all have ended before the idle count is
  // taken.
  FrameLoop::RunSeconds(2);
  const int idle = back->ComposeCount();
  FrameLoop::RunFrames(3);
  EXPECT_EQ(back->ComposeCount(), idle) << "nothing running, nothing composed";
}

// --- reset and restart ---------------------------------------------------

TEST_F(BoardTest, ClearBoardRestartsAndResetBoardTearsDown) {
  // Built with automatic completion on, so the check after the clear can tell a kept setting from
  // the default.
  Play(P5, true);
  GuessAt(0, 2);
  GuessAt(1, 2);
  board->ClearBoard();
  EXPECT_EQ(board->GuessedSquares(), 0);
  EXPECT_TRUE(Revealed().empty());
  EXPECT_FALSE(board->RowHints()[2]->IsFinished(0));
  EXPECT_EQ(board->RowHints().size(), 5u) << "widgets stay";
  EXPECT_EQ(board->LevelSquareCount(), 5);
  EXPECT_TRUE(board->AutoComplete());

  // Kept to ask whether the old widget was marked for destruction; the question comes before
  // another frame runs.
  const engine::Node* oldClue = board->RowHints()[0]->node();
  board->ResetBoard();
  EXPECT_EQ(board->LevelSquareCount(), 0);
  EXPECT_TRUE(board->RowHints().empty());
  EXPECT_TRUE(board->ColumnHints().empty());
  EXPECT_TRUE(board->RowSquareSequences().empty());
  EXPECT_TRUE(oldClue->IsBeingDestroyed());
  // All squares are back in the pool: the index returns to 0 and the first one is inactive again.
  EXPECT_EQ(board->SquarePool()->PoolIndex(), 0);
  EXPECT_FALSE(board->SquarePool()->At(0)->node()->activeSelf());
}

// Resetting, clearing and disabling the board must each leave full screen by themselves. The view
// is entered again before each, and the flag changes at once, so no frames are needed.
TEST_F(BoardTest, ResetAndDisableLeaveTheFullScreenView) {
  Play(P5);
  board->fullScreenTransitioner->SetFullscreenMode(true, false);
  board->ResetBoard();
  EXPECT_FALSE(board->fullScreenTransitioner->IsFullScreen());
  board->fullScreenTransitioner->SetFullscreenMode(true, false);
  board->ClearBoard();
  EXPECT_FALSE(board->fullScreenTransitioner->IsFullScreen());
  board->fullScreenTransitioner->SetFullscreenMode(true, false);
  board->node()->SetActive(false);
  EXPECT_FALSE(board->fullScreenTransitioner->IsFullScreen());
}

TEST_F(BoardTest, ALevelBuiltWhileLeavingFullScreenStillLinesUpWithTheGrid) {
  Play(P5);
  board->fullScreenTransitioner->SetFullscreenMode(true, false);
  board->ResetBoard();  // starts the animated way back
  // No frame has run since the reset, so the board is still at its enlarged scale while squares
  // and clues are placed. Positions taken from the screen without allowing for that scale would be
  // off once it returns to 1.
  board->CreateLevel(Picture(P10), false, false, 0);
  // Longer than the 0.17 s transition, so the positions are measured at the normal scale.
  engine::FrameLoop::RunSeconds(0.3f);
  const engine::Rect grid = GameBoard::BoardImage()->node()->WorldRect();
  EXPECT_NEAR(At(0, 0)->node()->WorldRect().x, grid.x, 0.01f);
  EXPECT_NEAR(At(9, 9)->node()->WorldRect().yMax(), grid.yMax(), 0.01f);
  // The clue gap is 10 screen pixels when built; built at 1.25 times it comes back as 8.
  EXPECT_NEAR(board->RowHints()[7]->node()->WorldRect().xMax(), grid.x - 8, 0.1f);
}

}  // namespace
}  // namespace board_test
