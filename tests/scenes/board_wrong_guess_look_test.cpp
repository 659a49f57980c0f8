// A wrong guess on the screen: the mark in the house red on a red-tint wash,
// both fading to the square's true look over 2 s. Read from rendered pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../core/board_test_support.h"
#include "engine/headless/headless_platform.h"
#include "engine/renderer.h"
#include "scenes/board_art.h"

namespace board_test {
namespace {

namespace palette = board_palette;
using engine::Color;
using engine::FrameLoop;

// Each row and column keeps an open run, so no guess here completes a line
// (its flash would tint the cells).
std::vector<std::string> Board(int n) {
  std::vector<std::string> rows;
  for (int r = 0; r < n; ++r) rows.push_back(std::string(static_cast<size_t>(n), r % 2 ? '#' : '.'));
  return rows;
}

struct WrongCase {
  int size;
  SquareFill solution;  // the cell's truth; the guess is the other mark
};

void PrintTo(const WrongCase& c, std::ostream* os) {
  *os << c.size << " x " << c.size << ", solution " << (c.solution == SquareFill::Square ? "square" : "cross");
}

class BoardWrongGuessLook : public board_test::DrawnBoardTest<WrongCase> {
 protected:
  Color PixelAt(BoardSquare* square, float u, float v) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    auto shot = platform.GetRenderer().ReadPixels();
    if (!shot) return Color::Clear();
    const engine::Rect r = square->node()->WorldRect();
    return shot->GetPixel(static_cast<int>(r.x + u * r.width), static_cast<int>(r.y + v * r.height));
  }

};

void ExpectColor(Color got, Color want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 0.025f) << what;
  EXPECT_NEAR(got.g, want.g, 0.025f) << what;
  EXPECT_NEAR(got.b, want.b, 0.025f) << what;
}

TEST_P(BoardWrongGuessLook, RedOnARedTintWashFadingToTheTrueStateInTwoSeconds) {
  const WrongCase c = GetParam();
  board->ResetBoard();
  board->CreateLevel(Picture(Board(c.size)), false, false, 3);
  GameManager::SetGameState(GameState::Playing);
  FrameLoop::RunFrame();
  // Row 1 from the top (y = size - 2) is filled, row 0 (y = size - 1) is empty.
  const int y = c.solution == SquareFill::Square ? c.size - 2 : c.size - 1;
  BoardSquare* square = board->SquareAt(2, y);
  ASSERT_EQ(square->fill, c.solution);
  const Color truth = c.solution == SquareFill::Square ? palette::INK : palette::CROSS;
  // Mark at the cell's centre (tile and both strokes); the wash beside a cross's
  // strokes. A filled tile covers the wash but for a thin rim.
  const bool washShows = c.solution == SquareFill::Cross;
  auto mark = [&] { return PixelAt(square, 0.5f, 0.5f); };
  auto wash = [&] { return PixelAt(square, 0.12f, 0.5f); };
  ExpectColor(wash(), palette::SURFACE, "an unguessed cell is surface");

  GameBoard::squareFillActiveMode = c.solution == SquareFill::Square ? SquareFill::Cross : SquareFill::Square;
  board->GuessSquare(square);
  ASSERT_TRUE(square->guessed);
  ExpectColor(mark(), palette::RED, "the wrong mark starts red");
  if (washShows) ExpectColor(wash(), palette::RED_TINT, "on a red-tint wash");

  FrameLoop::RunSeconds(1 - 2 * static_cast<float>(FrameLoop::FixedStep()));  // half-way through the fade
  ExpectColor(mark(), Color::Lerp(palette::RED, truth, 0.5f), "half-way, the mark");
  if (washShows) ExpectColor(wash(), Color::Lerp(palette::RED_TINT, palette::SURFACE, 0.5f), "half-way, the wash");

  FrameLoop::RunSeconds(1.1f);
  ExpectColor(mark(), truth, "after 2 s the true mark");
  if (washShows) ExpectColor(wash(), palette::SURFACE, "and no wash");
}

TEST_P(BoardWrongGuessLook, ClearingTheSquareMidFadeTakesTheWashAway) {
  const WrongCase c = GetParam();
  board->ResetBoard();
  board->CreateLevel(Picture(Board(c.size)), false, false, 3);
  GameManager::SetGameState(GameState::Playing);
  FrameLoop::RunFrame();
  const int y = c.solution == SquareFill::Square ? c.size - 2 : c.size - 1;
  BoardSquare* square = board->SquareAt(2, y);
  GameBoard::squareFillActiveMode = c.solution == SquareFill::Square ? SquareFill::Cross : SquareFill::Square;
  board->GuessSquare(square);
  FrameLoop::RunSeconds(0.5f);
  square->ClearSquare();
  FrameLoop::RunSeconds(0.5f);
  ExpectColor(PixelAt(square, 0.12f, 0.5f), palette::SURFACE, "no wash left");
  ExpectColor(PixelAt(square, 0.5f, 0.5f), palette::SURFACE, "no mark left");
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardWrongGuessLook,
                         ::testing::Values(WrongCase{10, SquareFill::Cross}, WrongCase{10, SquareFill::Square},
                                           WrongCase{15, SquareFill::Cross}, WrongCase{15, SquareFill::Square}),
                         [](const auto& info) {
                           return std::to_string(info.param.size) + "x" + std::to_string(info.param.size) +
                                  (info.param.solution == SquareFill::Square ? "WrongCross" : "WrongFill");
                         });

}  // namespace
}  // namespace board_test
