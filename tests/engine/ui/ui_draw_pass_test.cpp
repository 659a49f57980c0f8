/*
 * Checks when a frame is drawn at all and which commands it sends to the renderer. The test
 * renderer counts its frames and lists the calls of the frame last drawn, so the tests compare
 * kinds, rects and tints in drawing order. A frame in which nothing changed is skipped, so a test
 * first runs frames until the screen is idle and then changes one thing. The same rule holds for a
 * camera that draws into a picture of its own.
 */
#include <gtest/gtest.h>

#include "engine/ui/camera.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/ui_tree.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

class UiDrawPassTest : public UiTest {};

TEST_F(UiDrawPassTest, AnUnchangedScreenIsNotRedrawn) {
  auto* image = Box("A", nullptr, {0, 0}, {100, 100})->AddComponent<Image>();
  FrameLoop::RunFrame();
  EXPECT_TRUE(FrameLoop::LastFrameDrew());
  // LastFrameDrew tells of one frame; the renderer's own count shows that none of the five idle
  // frames was drawn.
  int frames = platform.renderer.frames;
  FrameLoop::RunFrames(5);
  EXPECT_FALSE(FrameLoop::LastFrameDrew());
  EXPECT_EQ(platform.renderer.frames, frames);

  image->color = Color::Hex(0x1F6B66);
  FrameLoop::RunFrame();
  EXPECT_TRUE(FrameLoop::LastFrameDrew()) << "a colour change redraws";
  FrameLoop::RunFrame();
  EXPECT_FALSE(FrameLoop::LastFrameDrew());

  image->node()->rect.anchoredPosition.x += 1;
  FrameLoop::RunFrame();
  EXPECT_TRUE(FrameLoop::LastFrameDrew()) << "a move redraws";

  auto texture = std::make_shared<Texture>(4, 4, Color::White());
  image->SetTexture(texture);
  // The first frame draws the new texture and the second is idle, so the next redraw can come from
  // the pixels alone.
  FrameLoop::RunFrame();
  FrameLoop::RunFrame();
  EXPECT_FALSE(FrameLoop::LastFrameDrew());
  // The image keeps the same texture object, so comparing pointers would miss this change.
  texture->SetPixel(0, 0, Color::Black());
  texture->Apply();
  FrameLoop::RunFrame();
  EXPECT_TRUE(FrameLoop::LastFrameDrew()) << "changed pixels redraw";

  // Nothing has changed since the last frame, so the request alone causes the drawing.
  FrameLoop::RequestRedraw();
  FrameLoop::RunFrame();
  EXPECT_TRUE(FrameLoop::LastFrameDrew()) << "a forced redraw always draws";
}

TEST_F(UiDrawPassTest, AFrameDrawnApproximatelyIsDrawnAgainWhenNothingMoves) {
  Box("A", nullptr, {0, 0}, {100, 100})->AddComponent<Image>();
  FrameLoop::RunFrames(2);
  EXPECT_FALSE(FrameLoop::LastFrameDrew());
  platform.renderer.wantsExactRedraw = true;  // the last frame drew a moving picture from a near copy
  FrameLoop::RunFrame();
  EXPECT_TRUE(FrameLoop::LastFrameDrew());
  // Cleared by hand, so that the next frame can show the redrawing stop.
  platform.renderer.wantsExactRedraw = false;
  FrameLoop::RunFrame();
  EXPECT_FALSE(FrameLoop::LastFrameDrew());
}

TEST_F(UiDrawPassTest, CommandsFollowSiblingOrderMasksAndGroupAlpha) {
  Node* back = Box("Back", nullptr, {0, 0}, {400, 400});
  back->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  Node* masked = Box("Masked", nullptr, {0, 0}, {200, 200});
  masked->AddComponent<Mask>();
  auto* group = masked->AddComponent<FadeGroup>();
  group->alpha = 0.5f;
  // Sits 100 to the right inside a mask of its own size, so half of it lies outside the clip.
  Node* child = Box("Child", masked, {100, 0}, {200, 200});
  child->AddComponent<Image>()->color = Color(0, 0, 1, 0.8f);
  Node* hidden = Box("Hidden", nullptr, {0, 0}, {10, 10});
  hidden->AddComponent<Image>();
  hidden->SetActive(false);

  FrameLoop::RunFrame();
  auto& calls = platform.renderer.calls;
  // Back's fill, then clip, child and unclip; the inactive node adds nothing. The child's alpha is
  // 0.8 × 0.5 = 0.4.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].what, "fill");
  EXPECT_EQ(calls[0].dst, Rect(340, 760, 400, 400));
  EXPECT_EQ(calls[1].what, "clip");
  EXPECT_EQ(calls[1].dst, Rect(440, 860, 200, 200));
  EXPECT_EQ(calls[2].what, "fill");
  EXPECT_FLOAT_EQ(calls[2].tint.a, 0.4f) << "graphic alpha times group alpha";
  EXPECT_EQ(calls[3].what, "unclip");

  // The clip and unclip go along with the child, which leaves Back's fill as the one call.
  group->alpha = 0;
  FrameLoop::RunFrame();
  EXPECT_EQ(calls.size(), 1u) << "an invisible group draws nothing";
  // A canvas of its own does not free the child from the alpha of the group above it.
  child->AddComponent<Canvas>();
  FrameLoop::RunFrame();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiDrawPassTest, AnInsetImageDrawsInsideItsRectUnderTheNextAndPressesTakeTheWholeRect) {
  Node* square = Box("Square", nullptr, {0, 0}, {400, 400});
  square->rect.scale = {0.5f, 0.5f};
  auto* wash = square->AddComponent<Image>();
  wash->color = Color(1, 0, 0, 1);
  wash->inset = 20;
  // The inset layer takes no presses; the full-size image on the same node does, which makes the
  // margin part of the target.
  wash->raycastTarget = false;
  auto* mark = square->AddComponent<Image>();
  mark->color = Color(0, 0, 1, 0.5f);
  FrameLoop::RunFrame();
  auto& calls = platform.renderer.calls;
  ASSERT_EQ(calls.size(), 2u);
  // At scale 0.5 the square covers 200 units from (440, 860), and the inset of 20 becomes 10 on
  // each side, leaving 180.
  EXPECT_EQ(calls[0].dst, Rect(450, 870, 180, 180)) << "20 units inside on every side, at the node's scale";
  EXPECT_EQ(calls[1].dst, Rect(440, 860, 200, 200)) << "the full-size layer drawn over it";
  // x = 635 lies between the inset edge at 630 and the square's edge at 640; the next point, 645,
  // is outside.
  EXPECT_EQ(UiTree::Raycast({540 + 95, 960 - 95}).node, square) << "a press in the inset margin";
  EXPECT_EQ(UiTree::Raycast({540 + 105, 960}).node, nullptr);
}

TEST_F(UiDrawPassTest, ACameraDrawsItsSubtreeIntoItsPictureOnlyWhenItChanges) {
  // Created without a parent, so the rig is not part of the canvas and reaches the screen only
  // through the picture.
  Node* rig = Node::Create("Rig");
  auto* camera = rig->AddComponent<Camera>();
  camera->targetTexture = std::make_shared<RenderTexture>(64, 32);
  Node* dot = Node::Create("Dot", rig);
  dot->rect.Place({0.5f, 0.5f}, {0, 0}, {8, 8});
  auto* dotImage = dot->AddComponent<Image>();
  auto* shown = Box("Shown", nullptr, {0, 0}, {640, 320})->AddComponent<TextureImage>();
  // Camera and image share one render texture, which is how a change under the rig makes the
  // screen draw again.
  shown->renderTexture = camera->targetTexture;

  FrameLoop::RunFrame();
  EXPECT_EQ(camera->RenderCount(), 1);
  // The picture is 64 × 32, so the centred 8 × 8 dot starts at (32 - 4, 16 - 4).
  EXPECT_EQ(dot->WorldRect(), Rect(28, 12, 8, 8)) << "laid out in the picture's pixels";
  auto& calls = platform.renderer.calls;
  ASSERT_EQ(calls.size(), 1u) << "the dot went into the picture, not onto the screen";
  EXPECT_EQ(calls[0].what, "picture");
  FrameLoop::RunFrames(3);
  EXPECT_EQ(camera->RenderCount(), 1);
  EXPECT_FALSE(FrameLoop::LastFrameDrew());
  // One colour change has to travel two steps in a single frame: the camera renders its picture,
  // then the screen shows it.
  dotImage->color = Color::Black();
  FrameLoop::RunFrame();
  EXPECT_EQ(camera->RenderCount(), 2);
  EXPECT_TRUE(FrameLoop::LastFrameDrew()) << "the screen shows the new picture";
}

}  // namespace
}  // namespace engine::testing
