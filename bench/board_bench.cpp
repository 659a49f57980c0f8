// The board's hot paths: building a 15 × 15 level from a warm square pool,
// tearing it down, a drag across a whole row, and a frame with two line
// flashes and the win reveal running (game work only, nothing drawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <tuple>

#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/gameboard_back_image.h"
#include "core/level_manager.h"
#include "economy/game_settings.h"
#include "engine/frame_loop.h"
#include "engine/input/pointer_input.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/texture_image.h"
#include "progress/result_image.h"
#include "scenes/board_art.h"
#include "scenes/board_templates.h"

using engine::FrameLoop;

namespace {

// A 30 × 30 picture whose lower-left quadrant is a busy 15 × 15 puzzle.
engine::TexturePtr Picture30() {
  auto texture = std::make_shared<engine::Texture>(30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool fill = ((x * 7 + y * 3) % 5) < 3 || y == 0;
      texture->SetPixel(x, y, engine::Color(0.2f, 0.4f, 0.6f, fill ? 0.f : 1.f));
    }
  return texture;
}

GameBoard* SetUpBoard() {
  engine::Log::SetEcho(false);
  FrameLoop::InitForTests();
  engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
  GameSettings::ResetInstance();
  GameSettings::SetMasterVolumeHook([](float) {});
  LevelManager::SetIsHintsEnabled(false);
  GameBoard::squareFillActiveMode = SquareFill::Square;
  engine::PointerInput::Reset();
  GameBoard* board = board_templates::BuildBoardScreen();
  FrameLoop::SetDrawPass(nullptr);  // game work only
  FrameLoop::RunFrame();
  GameManager::SetGameState(GameState::Playing);
  return board;
}

void TearDownBoard() {
  GameManager::SetGameState(GameState::NoGame);
  FrameLoop::InitForTests();
}

void BM_CreateLevel15x15WarmPool(benchmark::State& state) {
  GameBoard* board = SetUpBoard();
  const engine::TexturePtr picture = Picture30();
  board->CreateLevel(picture, PortraitSection::LowerLeft, false, true, 0);  // warms the pool to 225
  for (auto _ : state) {
    state.PauseTiming();
    board->ResetBoard();
    FrameLoop::RunFrame();  // the old clue widgets go at the end of the frame
    state.ResumeTiming();
    board->CreateLevel(picture, PortraitSection::LowerLeft, false, true, 0);
  }
  state.counters["squares_made"] = static_cast<double>(board->SquarePool()->Count());
  TearDownBoard();
}
BENCHMARK(BM_CreateLevel15x15WarmPool)->Unit(benchmark::kMicrosecond);

void BM_ResetBoard15x15(benchmark::State& state) {
  GameBoard* board = SetUpBoard();
  const engine::TexturePtr picture = Picture30();
  for (auto _ : state) {
    state.PauseTiming();
    board->CreateLevel(picture, PortraitSection::LowerLeft, false, true, 0);
    for (int x = 0; x < 15; ++x) board->GuessSquare(board->SquareAt(x, 3));  // something to clear
    state.ResumeTiming();
    board->ResetBoard();
    state.PauseTiming();
    FrameLoop::RunFrame();
    state.ResumeTiming();
  }
  TearDownBoard();
}
BENCHMARK(BM_ResetBoard15x15)->Unit(benchmark::kMicrosecond);

void BM_DragAcrossA15CellRow(benchmark::State& state) {
  GameBoard* board = SetUpBoard();
  board->CreateLevel(Picture30(), PortraitSection::LowerLeft, false, true, 0);  // row 0 is all squares
  for (auto _ : state) {
    state.PauseTiming();
    board->ClearBoard();
    FrameLoop::RunFrame();
    state.ResumeTiming();
    board->OnPointerDown(board->SquareAt(0, 0), BoardSquareSafeSpace::None, 0);
    for (int x = 1; x < 15; ++x) board->OnPointerEnter(board->SquareAt(x, 0));
  }
  if (board->GuessedSquares() != 15) state.SkipWithError("the drag did not fill the row");
  TearDownBoard();
}
BENCHMARK(BM_DragAcrossA15CellRow)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTwoFlashesAndTheReveal(benchmark::State& state) {
  GameBoard* board = SetUpBoard();
  board->CreateLevel(Picture30(), PortraitSection::LowerLeft, false, true, 0);
  engine::Node* revealNode = engine::Node::Create("Result", board->node());
  revealNode->rect.Stretch();
  revealNode->AddComponent<engine::TextureImage>();
  auto* reveal = revealNode->AddComponent<ResultImage>();
  GameboardBackImage* back = board->backImage.Get();
  engine::RoutineHandle row, column, result;
  FrameLoop::RunFrame();
  for (auto _ : state) {
    if (row.Done() || column.Done() || result.Done()) {
      state.PauseTiming();
      row = back->AnimateRow(7, 4);
      column = back->AnimateColumn(7, 4);
      result = reveal->ShowResult(GameBoard::level, {7, 4});
      state.ResumeTiming();
    }
    FrameLoop::RunFrame();
  }
  TearDownBoard();
}
BENCHMARK(BM_FrameWithTwoFlashesAndTheReveal)->Unit(benchmark::kMicrosecond);

}  // namespace

// The focus wash's three rounded masks of a board at the reference size (a
// million pixels), made on the first touch of a board.
void BM_BoardFocusMasks(benchmark::State& state) {
  for (auto _ : state) {
    for (auto [w, h, r] : {std::tuple{750, 750, 16.f}, std::tuple{240, 750, 24.f}, std::tuple{750, 276, 24.f}}) {
      engine::TexturePtr mask = board_art::RoundedMask(w, h, r);
      benchmark::DoNotOptimize(mask->Pixels32().data());
    }
  }
}
BENCHMARK(BM_BoardFocusMasks)->Unit(benchmark::kMillisecond);
