/*
 * Gives board tests a clean engine and a real board screen, and records what the board reports. A
 * picture in text becomes a texture, Play turns it into a running level, and guesses then reach
 * the board either directly through GuessAt or as injected pointer events followed by a frame.
 * Reports raised by onGuessSquare collect in guesses for the test to compare. Much of the state is
 * static and would leak from one test to the next, so both fixtures reset it on the way in and on
 * the way out.
 */
#pragma once
// A fresh engine, store and board for each test, pictures drawn as text, and
// presses and drags sent through the real pointer input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/row_hint.h"
#include "economy/game_settings.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "scenes/board_templates.h"

namespace board_test {

// Rows top first, as they read: '#' a solution square (alpha 0), anything else empty.
inline engine::TexturePtr Picture(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  // The first row sets the width, so the other rows must be at least as long; no rows give a 0 by
  // 0 texture.
  const int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
  auto texture = std::make_shared<engine::Texture>(w, h);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const bool fill = rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == '#';
      // Texture rows count from the bottom, so text row r lands at y = h - 1 - r: with 5 rows, r =
      // 0 becomes y 4. Alpha alone marks a square; the colour merely varies with the position.
      texture->SetPixel(x, h - 1 - r, engine::Color(0.1f * static_cast<float>(x % 10), 0.5f, 0.1f * static_cast<float>(r % 10), fill ? 0.f : 1.f));
    }
  return texture;
}

struct Guess {
  bool correct, finished, completedLine;
  SquareFill type;
  bool operator==(const Guess&) const = default;
};

inline void ResetSharedState() {
  // The empty store goes in before the settings instance is dropped, so settings built afterwards
  // cannot pick up values from an earlier test.
  engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
  GameSettings::ResetInstance();
  GameSettings::SetMasterVolumeHook([](float) {});
  GameManager::SetGameState(GameState::NoGame);
  LevelManager::SetIsHintsEnabled(false);
  GameBoard::squareFillActiveMode = SquareFill::Square;
  GameBoard::selectedSquarePosition = {0, 0};
  engine::PointerInput::Reset();
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FrameLoop::InitForTests();
    ResetSharedState();
    board = board_templates::BuildBoardScreen();
    token = board->onGuessSquare.Add([this](bool c, bool f, bool l, SquareFill t) { guesses.push_back({c, f, l, t}); });
    engine::FrameLoop::RunFrame();
  }
  void TearDown() override {
    engine::FrameLoop::InitForTests();
    ResetSharedState();
  }

  void Play(const std::vector<std::string>& rows, bool autoComplete = false) {
    board->ResetBoard();
    board->CreateLevel(Picture(rows), false, autoComplete, 0);
    // The board ignores guesses in other states, so a test that skips this step would see no
    // reports.
    GameManager::SetGameState(GameState::Playing);
    engine::FrameLoop::RunFrame();
    guesses.clear();
  }

  BoardSquare* At(int x, int y) const { return board->SquareAt(x, y); }
  void GuessAt(int x, int y) { board->GuessSquare(At(x, y)); }

  // Screen point at fractions (u, v) of a square.
  engine::Vector2 PointOn(int x, int y, float u = 0.5f, float v = 0.5f) const {
    const engine::Rect r = At(x, y)->node()->WorldRect();
    return {r.x + u * r.width, r.y + v * r.height};
  }
  void Send(engine::InputEvent::Type type, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    engine::PointerInput::InjectForTests(e);
    // One frame per event keeps a press and the moves after it in separate frames.
    engine::FrameLoop::RunFrame();
  }
  void Press(int x, int y, float u = 0.5f, float v = 0.5f) { Send(engine::InputEvent::Type::PointerDown, PointOn(x, y, u, v)); }
  void MoveTo(int x, int y, float u = 0.5f, float v = 0.5f) { Send(engine::InputEvent::Type::PointerMove, PointOn(x, y, u, v)); }
  void Release(int x, int y) { Send(engine::InputEvent::Type::PointerUp, PointOn(x, y)); }

  std::vector<engine::Vector2Int> Revealed() const {
    std::vector<engine::Vector2Int> out;
    for (int x = 0; x < GameBoard::size.x; ++x)
      for (int y = 0; y < GameBoard::size.y; ++y)
        if (At(x, y)->guessed) out.push_back({x, y});
    return out;
  }

  GameBoard* board = nullptr;
  engine::EventToken token = 0;
  std::vector<Guess> guesses;
};

// The board screen drawn by the headless renderer, for tests that read its
// pixels, one run per case of `Param`.
template <typename Param>
class DrawnBoardTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    engine::FrameLoop::InitForTests();
    ResetSharedState();
    ASSERT_TRUE(platform.Valid());
    engine::FrameLoop::Init(&platform);
    board = board_templates::BuildBoardScreen();
    engine::FrameLoop::RunFrame();
  }
  void TearDown() override {
    // Runs while platform, a member of the fixture, is still alive, so the engine is set up anew
    // before the platform it was given is destroyed.
    engine::FrameLoop::InitForTests();
    ResetSharedState();
  }

  engine::HeadlessPlatform platform;
  GameBoard* board = nullptr;
};

}  // namespace board_test
