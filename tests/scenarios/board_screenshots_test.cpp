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

namespace {

using engine::FrameLoop;

std::string ShotPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(NONOGRAM_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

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
