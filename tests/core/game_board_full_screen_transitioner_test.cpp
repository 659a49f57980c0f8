/*
 * Checks how the board moves between its normal and full screen views: position and scale of the
 * board node together with the alpha of the two clue groups. The fixture builds bare nodes in
 * place of a whole board screen, so only the transitioner drives these values. Tests call
 * SetFullscreenMode, step the frame loop by a known time and compare the blend with the value
 * expected at that moment.
 */
#include <gtest/gtest.h>

#include "core/game_board_full_screen_transitioner.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/ui/fade_group.h"

using engine::FrameLoop;
using engine::Node;
using engine::Vector2;

namespace {

class FullScreenTransitionerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    Node* root = Node::Create("Root");
    board = Node::Create("Board", root);
    h = Node::Create("RowClues", root)->AddComponent<engine::FadeGroup>();
    v = Node::Create("ColumnClues", root)->AddComponent<engine::FadeGroup>();
    t = board->AddComponent<GameBoardFullScreenTransitioner>();
    t->hHintGroup = h;
    t->vHintGroup = v;
    // Starts at the normal view's position, so a blend begins from the place it would later return
    // to.
    board->rect.anchoredPosition = t->defaultAnchoredPosition;
    FrameLoop::RunFrame();
  }
  void TearDown() override { FrameLoop::InitForTests(); }

  Node* board = nullptr;
  engine::FadeGroup* h = nullptr;
  engine::FadeGroup* v = nullptr;
  GameBoardFullScreenTransitioner* t = nullptr;
};

TEST_F(FullScreenTransitionerTest, UnanimatedSwitchAppliesTheViewAtOnce) {
  t->SetFullscreenMode(true, false);
  EXPECT_TRUE(t->IsFullScreen());
  EXPECT_EQ(board->rect.anchoredPosition, t->fullScreenAnchoredPosition);
  EXPECT_EQ(board->rect.scale, t->fullScreenScale);
  EXPECT_EQ(h->alpha, 0.f);
  EXPECT_EQ(v->alpha, 0.f);
  t->SetFullscreenMode(false, false);
  EXPECT_EQ(board->rect.anchoredPosition, t->defaultAnchoredPosition);
  EXPECT_EQ(board->rect.scale, (Vector2{1, 1}));
  EXPECT_EQ(v->alpha, 1.f);
}

TEST_F(FullScreenTransitionerTest, AnimatedSwitchBlendsOverItsTime) {
  t->SetFullscreenMode(true);
  EXPECT_TRUE(t->IsFullScreen()) << "the view flag changes at once";
  EXPECT_EQ(board->rect.scale, (Vector2{1, 1}));
  FrameLoop::RunFrames(5);  // 5/60 s of 0.17 s
  // k is the linear share of the blend: 0.0833 / 0.17 is about 0.49, so the scale should be near
  // 1.124 and both alphas near 0.51.
  const float k = (5.f / 60.f) / 0.17f;
  EXPECT_NEAR(board->rect.scale.x, 1 + (1.2524f - 1) * k, 1e-3f);
  EXPECT_NEAR(h->alpha, 1 - k, 1e-3f);
  EXPECT_NEAR(v->alpha, 1 - k, 1e-3f);
  FrameLoop::RunSeconds(0.2f);
  EXPECT_EQ(board->rect.scale, t->fullScreenScale);
  EXPECT_EQ(board->rect.anchoredPosition, t->fullScreenAnchoredPosition);
  EXPECT_FALSE(t->Transitioning());
}

TEST_F(FullScreenTransitionerTest, SwitchingBackMidwayReversesFromWhereItIs) {
  t->SetFullscreenMode(true);
  FrameLoop::RunFrames(6);  // 0.1 s
  const Vector2 scale = board->rect.scale;
  const float alpha = h->alpha;
  t->SetFullscreenMode(false);
  EXPECT_EQ(board->rect.scale, scale) << "no jump when the direction changes";
  FrameLoop::RunFrame();
  EXPECT_LT(board->rect.scale.x, scale.x);
  // One frame is about a tenth of the 0.17 s blend, a scale step of roughly 0.025; a drop of 0.1
  // or more would mean a jump to the normal view.
  EXPECT_GT(board->rect.scale.x, scale.x - 0.1f);
  EXPECT_GT(h->alpha, alpha);
  FrameLoop::RunSeconds(0.2f);
  EXPECT_EQ(board->rect.scale, (Vector2{1, 1}));
  EXPECT_EQ(h->alpha, 1.f);
  EXPECT_FALSE(t->IsFullScreen());
}

TEST_F(FullScreenTransitionerTest, InactiveBoardSwitchesAtOnceEvenWhenAnimated) {
  t->SetFullscreenMode(true, false);
  board->SetActive(false);
  // No frame runs after this call, so the values below can only come from the call itself.
  t->SetFullscreenMode(false, true);
  EXPECT_EQ(board->rect.scale, (Vector2{1, 1}));
  EXPECT_EQ(h->alpha, 1.f);
}

}  // namespace
