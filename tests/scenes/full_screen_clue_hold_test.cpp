// The full-screen view in the real game screen: while the clues and the
// section map fade they stay where the normal view shows them, whole on the
// screen, and only their alpha changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/play_test_support.h"
#include "core/game_board_full_screen_transitioner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"

namespace play_test {
namespace {

const std::string BOARD = "Canvas/GameScreen/GameBoard/";

// Holds the resting rectangle of each clue part, taken in the normal view after half a second of
// play, and compares every half-faded frame with it.
class FullScreenClueHoldTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    LevelManager::StartGame(LevelDifficulty::Hard);
    Run(0.5f);
    transitioner = board->fullScreenTransitioner.Get();
    ASSERT_NE(transitioner, nullptr);
    for (const char* path : {"RowClues", "ColumnClues", "ColumnClues/SectionMap", "ColumnClues/SectionMap/Label"}) {
      Node* n = Find(BOARD + path);
      ASSERT_NE(n, nullptr) << path;
      parts.push_back({path, n, n->WorldRect()});
    }
    screen = Find("Canvas")->WorldRect();
  }

  float Alpha() const { return transitioner->hHintGroup->alpha; }

  // Every frame of one fade: each part where it rests, inside the screen.
  void ExpectHeldThroughTheFade(float from, float to) {
    int fading = 0;
    float last = from;
    // The cap of 30 frames keeps a fade that never ends from hanging the test; the check on
    // Transitioning() after the loop then fails instead.
    for (int frame = 0; frame < 30 && transitioner->Transitioning(); ++frame) {
      FrameLoop::RunFrame();
      const float alpha = Alpha();
      // Equal values are allowed, but a step against the direction of the fade is not.
      EXPECT_TRUE(to < from ? alpha <= last : alpha >= last) << "frame " << frame;
      last = alpha;
      // Positions are compared only while the parts are partly visible; at alpha 0 or 1 the frame
      // is not counted as fading either.
      if (alpha <= 0 || alpha >= 1) continue;
      ++fading;
      for (const Part& part : parts) {
        SCOPED_TRACE(std::string(part.path) + ", frame " + std::to_string(frame));
        const engine::Rect r = part.node->WorldRect();
        EXPECT_NEAR(r.x, part.rest.x, 0.5f);
        EXPECT_NEAR(r.y, part.rest.y, 0.5f);
        EXPECT_NEAR(r.width, part.rest.width, 0.5f);
        EXPECT_NEAR(r.height, part.rest.height, 0.5f);
        EXPECT_GE(r.x, screen.x);
        EXPECT_LE(r.xMax(), screen.xMax());
      }
    }
    EXPECT_FALSE(transitioner->Transitioning());
    EXPECT_EQ(Alpha(), to);
    EXPECT_GE(fading, 5) << "a fade of 0.17 s is seen over several frames";
  }

  // The rectangle is stored as a value, so it keeps the resting place while the node itself may
  // move.
  struct Part {
    const char* path;
    Node* node;
    engine::Rect rest;
  };
  GameBoardFullScreenTransitioner* transitioner = nullptr;
  std::vector<Part> parts;
  engine::Rect screen;
};

TEST_F(FullScreenClueHoldTest, TheCluesAndTheSectionMapFadeInPlaceBothWays) {
  const engine::Rect grid = board->node()->WorldRect();
  transitioner->SetFullscreenMode(true);
  ExpectHeldThroughTheFade(1, 0);
  // The parts' paths lie under GameBoard, so holding still is a real demand: they must not grow
  // along with the board.
  EXPECT_GT(board->node()->WorldRect().width, grid.width * 1.2f) << "the board itself grows";

  transitioner->SetFullscreenMode(false);
  ExpectHeldThroughTheFade(0, 1);
  // Back at rest everything is where it started.
  for (const Part& part : parts) {
    // Compared exactly, unlike the half-unit tolerance during the fade, so that a small leftover
    // offset or scale cannot build up over repeated switches.
    EXPECT_EQ(part.node->WorldRect(), part.rest) << part.path;
    EXPECT_EQ(part.node->rect.scale, (engine::Vector2{1, 1})) << part.path;
  }
  EXPECT_EQ(board->node()->WorldRect(), grid);
}

TEST_F(FullScreenClueHoldTest, AReversalMidFadeStaysInPlace) {
  transitioner->SetFullscreenMode(true);
  FrameLoop::RunFrames(4);
  const float alpha = Alpha();
  // Both bounds are strict, to make sure that the reversal really happens part-way and not at an
  // end of the fade.
  ASSERT_GT(alpha, 0);
  ASSERT_LT(alpha, 1);
  transitioner->SetFullscreenMode(false);
  // The fade back is measured from the alpha it was caught at, so a jump down to 0 before rising
  // would fail on the first frame.
  ExpectHeldThroughTheFade(alpha, 1);
}

}  // namespace
}  // namespace play_test
