// A whole 10 × 10 level played through pointer presses and drags on the
// headless backend, as a player would: one drag per run of every row.
#include <gtest/gtest.h>

#include <vector>

#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/level_reader.h"
#include "core/row_hint.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/resources.h"
#include "../core/board_test_support.h"

namespace {

using engine::FrameLoop;
using engine::InputEvent;

// The arguments of one onGuessSquare call, kept in the order they arrive so the checks can run
// after the whole level is played.
struct GuessReport {
  bool correct, finished, completedLine;
  SquareFill type;
};

class BoardPlayScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    board_test::ResetSharedState();
    platform = std::make_unique<engine::HeadlessPlatform>();
    FrameLoop::Init(platform.get());
  }
  void TearDown() override {
    // The fixture destroys its platform member only after TearDown returns, so the loop is reset
    // here while the platform still exists.
    FrameLoop::InitForTests();
    board_test::ResetSharedState();
  }

  // Needs board to be set and its squares laid out, since it reads the rectangle a square has at
  // the moment of the call.
  engine::Vector2 Centre(int x, int y) const { return board->SquareAt(x, y)->node()->WorldRect().center(); }
  // Each event gets a frame of its own, so a press, every move and the release reach the board one
  // at a time.
  void Send(InputEvent::Type type, engine::Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    platform->InjectEvent(e);
    FrameLoop::RunFrame();
  }

  std::unique_ptr<engine::HeadlessPlatform> platform;
  // Null until the test body builds the screen; Centre dereferences it without a check.
  GameBoard* board = nullptr;
};

TEST_F(BoardPlayScenarioTest, DraggingEveryRunOfEveryRowWinsOnTheLastGuess) {
  const engine::TexturePtr picture = engine::Resources::LoadTexture("Levels/Medium_lvl001/lowRes");
  ASSERT_TRUE(picture) << "the shipped level picture";
  board = board_templates::BuildBoardScreen();
  std::vector<GuessReport> reports;
  // The lambda holds reports by reference, so the vector must outlive every guess made below.
  board->onGuessSquare.Add([&](bool c, bool f, bool l, SquareFill t) { reports.push_back({c, f, l, t}); });
  FrameLoop::RunFrame();

  board->ResetBoard();
  board->CreateLevel(picture, PortraitSection::UpperLeft, false, true, 0);
  GameManager::SetGameState(GameState::Playing);
  FrameLoop::RunFrame();
  ASSERT_EQ(GameBoard::size, (engine::Vector2Int{10, 10}));
  ASSERT_GT(board->LevelSquareCount(), 0);

  // Runs from the clues, as the player reads them; the pointer moves cell by cell.
  const auto rows = LevelReader::GetRowsHints(GameBoard::level);
  for (int y = 9; y >= 0; --y) {
    for (const SquareSequence::Sequence& run : rows[static_cast<size_t>(y)].sequences) {
      Send(InputEvent::Type::PointerDown, Centre(run.start, y));
      // A run with start 3 and count 4 is pressed at 3, moved over 4, 5 and 6, and released at 6.
      // A run of one cell has no moves: press and release share the cell.
      for (int x = run.start + 1; x < run.start + run.count; ++x) Send(InputEvent::Type::PointerMove, Centre(x, y));
      Send(InputEvent::Type::PointerUp, Centre(run.start + run.count - 1, y));
    }
  }

  // Stops the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(reports.empty());
  int filled = 0;
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_TRUE(reports[i].correct) << "guess " << i;
    // With 40 reports only index 39 may say finished, so a win announced early fails as well as
    // one that never comes.
    EXPECT_EQ(reports[i].finished, i + 1 == reports.size()) << "guess " << i;
    filled += reports[i].type == SquareFill::Square ? 1 : 0;
  }
  // A square reported twice would push the sum above the level's count, and a skipped one would
  // leave it below.
  EXPECT_EQ(filled, board->LevelSquareCount()) << "one report per guess, every square through the pointer";
  EXPECT_TRUE(reports.back().finished);
  EXPECT_EQ(board->GuessedSquares(), board->LevelSquareCount());
  for (const auto& hint : board->RowHints()) EXPECT_TRUE(hint->IsCompleted());
  for (const auto& hint : board->ColumnHints()) EXPECT_TRUE(hint->IsCompleted());
  // Auto-complete crossed every empty cell of the finished lines.
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) EXPECT_TRUE(board->SquareAt(x, y)->guessed) << x << ", " << y;
}

}  // namespace
