// Headless screenshots of a 10 × 10 and a 15 × 15 board in the middle of
// play: some lines solved, a wrong guess fading, a completed line flashing,
// a finger on the board.
// They land in <build>/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "../core/board_test_support.h"
#include "support/headless.h"

namespace {

using engine::FrameLoop;

using test_support::ShotPath;

// Solves the lower `solvedRows` rows, crosses part of the top row, makes one
// wrong guess and completes one more row just before the picture is taken.
void PlayPartly(GameBoard* board, int solvedRows) {
  const int w = GameBoard::size.x, h = GameBoard::size.y;
  auto guess = [&](int x, int y, SquareFill mode) {
    GameBoard::squareFillActiveMode = mode;
    board->GuessSquare(board->SquareAt(x, y));
  };
  for (int y = 0; y < solvedRows; ++y)
    for (int x = 0; x < w; ++x)
      if (board->SquareAt(x, y)->fill == SquareFill::Square) guess(x, y, SquareFill::Square);
  for (int x = 0; x < w; x += 2)
    if (board->SquareAt(x, h - 1)->fill == SquareFill::Cross) guess(x, h - 1, SquareFill::Cross);
  // A wrong guess, half-way through its fade.
  for (int x = w - 1; x >= 0; --x)
    if (board->SquareAt(x, h - 2)->fill == SquareFill::Cross) {
      guess(x, h - 2, SquareFill::Square);
      break;
    }
  FrameLoop::RunSeconds(0.8f);
  // One more row, caught mid-flash.
  for (int x = 0; x < w; ++x)
    if (board->SquareAt(x, solvedRows)->fill == SquareFill::Square) guess(x, solvedRows, SquareFill::Square);
  FrameLoop::RunSeconds(0.3f);
  GameBoard::squareFillActiveMode = SquareFill::Square;
}

float Luma(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// On the picture, a filled square is dark ink and a square not yet guessed is
// light paper, whatever wash or fade lies over it; the row caught mid-flash is left out.
void ExpectSquaresReadAsPlayed(engine::HeadlessPlatform& platform, GameBoard* board, int flashingRow) {
  auto shot = platform.GetRenderer().ReadPixels();
  ASSERT_TRUE(shot);
  int filled = 0, open = 0;
  for (int y = 0; y < GameBoard::size.y; ++y) {
    if (y == flashingRow) continue;
    for (int x = 0; x < GameBoard::size.x; ++x) {
      const BoardSquare* square = board->SquareAt(x, y);
      const engine::Vector2 c = square->node()->WorldRect().center();
      const float luma = Luma(shot->GetPixel(static_cast<int>(c.x), static_cast<int>(c.y)));
      if (!square->guessed) {
        EXPECT_GT(luma, 0.8f) << "open square " << x << ", " << y;
        ++open;
      } else if (square->fill == SquareFill::Square) {
        EXPECT_LT(luma, 0.3f) << "filled square " << x << ", " << y;
        ++filled;
      }
    }
  }
  EXPECT_GT(filled, 0);
  EXPECT_GT(open, 0);
}

void Shoot(const std::string& picture, PortraitSection section, int solvedRows, const std::string& file) {
  FrameLoop::InitForTests();
  board_test::ResetSharedState();
  engine::HeadlessPlatform platform;
  ASSERT_TRUE(platform.Valid());
  FrameLoop::Init(&platform);
  GameBoard* board = board_templates::BuildBoardScreen();
  FrameLoop::RunFrame();
  const engine::TexturePtr level = engine::Resources::LoadTexture(picture);
  ASSERT_TRUE(level);
  board->ResetBoard();
  board->CreateLevel(level, section, true, true, 3);
  GameManager::SetGameState(GameState::Playing);
  FrameLoop::RunFrame();
  PlayPartly(board, solvedRows);
  // A finger resting on a solved cell: its row and column are washed.
  engine::InputEvent press;
  press.type = engine::InputEvent::Type::PointerDown;
  press.position = board->SquareAt(GameBoard::size.x - 3, 1)->node()->WorldRect().center();
  platform.InjectEvent(press);
  FrameLoop::RunFrame();
  FrameLoop::RequestRedraw();
  FrameLoop::RunFrame();
  EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(ShotPath(file)));
  ExpectSquaresReadAsPlayed(platform, board, solvedRows);
  FrameLoop::InitForTests();
  board_test::ResetSharedState();
}

TEST(BoardScreenshots, TenByTenMidPlay) {
  Shoot("Levels/Medium_lvl001/lowRes", PortraitSection::UpperLeft, 4, "board-10x10.png");
}

TEST(BoardScreenshots, FifteenByFifteenMidPlay) {
  Shoot("Levels/Hard_lvl001/lowRes", PortraitSection::LowerLeft, 6, "board-15x15.png");
}

}  // namespace
