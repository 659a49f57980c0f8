// A fade group drawn as one layer while it moves: at rest the subtree draws
// exactly as without one; in motion it is one blended picture, scaled about
// its pivot and faded as a whole, under what is drawn above it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/ui_draw_pass.h"

namespace engine::testing {
namespace {

const Color LAYER_PAPER = Color::Hex(0xF3EEE5), LAYER_SURFACE = Color::Hex(0xFFFCF7), LAYER_RED = Color::Hex(0xD9493A);

Image* LayerBox(const char* name, Node* parent, Vector2 centre, Vector2 size, Color color) {
  Node* n = Node::Create(name, parent);
  n->rect.Place({0.5f, 0.5f}, centre, size);
  auto* image = n->AddComponent<Image>();
  image->color = color;
  return image;
}

// 270 × 480 pixels: a quarter of a layout unit each. The card spans pixels
// 35..235 by 140..340 around its centre (135, 240); the dot is at (85, 240).
class UiLayerTest : public ::testing::Test {
 protected:
  void Build(bool asLayer) {
    FrameLoop::InitForTests();
    FrameLoop::Init(&platform);
    PointerInput::Reset();
    UiDrawPass::Reset();
    Node* root = Node::Create("Canvas");
    root->AddComponent<Canvas>();
    Node* paper = Node::Create("Paper", root);
    paper->rect.Stretch();
    paper->AddComponent<Image>()->color = LAYER_PAPER;
    card = LayerBox("Card", root, {0, 0}, {800, 800}, LAYER_SURFACE)->node();
    group = card->AddComponent<FadeGroup>();
    group->drawAsLayer = asLayer;
    LayerBox("Dot", card, {-200, 0}, {200, 200}, LAYER_RED);
    auto soft = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) soft->SetPixel(x, y, Color(0.1f * x, 0.4f, 0.8f, 0.12f * (x + y)));
    LayerBox("Soft", card, {200, 0}, {300, 300}, Color::White())->SetTexture(soft);
    LayerBox("Badge", root, {0, 380}, {200, 200}, Color::Hex(0x1F6B66));  // above the card's top edge
    FrameLoop::RunFrames(3);
  }
  std::shared_ptr<Texture> Frame() {
    FrameLoop::RunFrame();
    return platform.GetRenderer().ReadPixels();
  }
  void TearDown() override {
    FrameLoop::InitForTests();
    PointerInput::Reset();
  }

  HeadlessPlatform platform{270, 480};
  Node* card = nullptr;
  FadeGroup* group = nullptr;
};

size_t Count(const DrawList& list, DrawCommand::Kind kind) {
  size_t n = 0;
  for (const DrawCommand& c : list.Commands()) n += c.kind == kind;
  return n;
}

void ExpectNear(const Texture& t, int x, int y, Color want, int tolerance) {
  const Color32 p = t.GetPixel32(x, y);
  const Color32 w = Color32::From(want);
  EXPECT_NEAR(p.r, w.r, tolerance) << x << "," << y;
  EXPECT_NEAR(p.g, w.g, tolerance) << x << "," << y;
  EXPECT_NEAR(p.b, w.b, tolerance) << x << "," << y;
}

TEST_F(UiLayerTest, AtRestTheSubtreeDrawsAsWithoutALayerAndInMotionAsOnePicture) {
  ASSERT_TRUE(platform.Valid());
  Build(false);
  FrameLoop::RequestRedraw();
  const auto plain = Frame();
  group->alpha = 0.5f;
  card->rect.scale = {0.96f, 0.96f};
  const auto plainMoving = Frame();

  Build(true);
  FrameLoop::RequestRedraw();
  const auto rest = Frame();
  ASSERT_TRUE(plain && rest && plainMoving);
  EXPECT_EQ(Count(UiDrawPass::LastDrawn(), DrawCommand::Kind::Layer), 0u);
  EXPECT_TRUE(plain->Pixels32() == rest->Pixels32()) << "at rest, pixel for pixel";

  group->alpha = 0.5f;
  card->rect.scale = {0.96f, 0.96f};
  const auto moving = Frame();
  const DrawList& list = UiDrawPass::LastDrawn();
  ASSERT_EQ(Count(list, DrawCommand::Kind::Layer), 1u);
  // Paper, the layer, the badge: the card's three pieces are one command, under the badge.
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.Commands()[1].kind, DrawCommand::Kind::Layer);
  EXPECT_EQ(list.Commands()[2].tint, Color::Hex(0x1F6B66));

  // Where only the card shows, a group fade and per-piece fades agree.
  ExpectNear(*moving, 135, 170, Color::Lerp(LAYER_PAPER, LAYER_SURFACE, 0.5f), 2);
  ExpectNear(*plainMoving, 135, 170, Color::Lerp(LAYER_PAPER, LAYER_SURFACE, 0.5f), 2);
  // Over the dot the card below it no longer shows through: the whole fades.
  ExpectNear(*moving, 85, 240, Color::Lerp(LAYER_PAPER, LAYER_RED, 0.5f), 3);
  // Scaled about the card's centre: its rest edge at x 35 moved in to about 39.
  EXPECT_TRUE(moving->GetPixel32(37, 240) == Color32::From(LAYER_PAPER));
  EXPECT_TRUE(moving->GetPixel32(37, 240) == plainMoving->GetPixel32(37, 240));
  EXPECT_TRUE(moving->GetPixel32(135, 470) == plainMoving->GetPixel32(135, 470)) << "the badge is drawn as before";

  // Faded to nothing: nothing of the card is drawn, as its pieces would draw nothing.
  group->alpha = 0.001f;
  const auto gone = Frame();
  EXPECT_EQ(UiDrawPass::LastDrawn().Size(), 2u);
  EXPECT_TRUE(gone->GetPixel32(135, 170) == Color32::From(LAYER_PAPER));

  // Still again: drawn directly, the same words as never layered.
  group->alpha = 1;
  card->rect.scale = {1, 1};
  const auto after = Frame();
  EXPECT_EQ(Count(UiDrawPass::LastDrawn(), DrawCommand::Kind::Layer), 0u);
  EXPECT_TRUE(after->Pixels32() == plain->Pixels32());
}

TEST_F(UiLayerTest, APictureStandsForNearColoursAndIsDrawnAnewForAnythingElse) {
  ASSERT_TRUE(platform.Valid());
  Build(true);
  group->alpha = 0.6f;
  Frame();
  const uint64_t first = UiDrawPass::LastDrawn().Commands()[1].version;
  // The dot's colour moves a little mid-motion (a button greying): the picture stays.
  Image* dot = Node::Find("Canvas/Card/Dot")->GetComponent<Image>();
  dot->color = Color::Hex(0xC9604A);
  group->alpha = 0.7f;
  Frame();
  ASSERT_EQ(UiDrawPass::LastDrawn().Commands()[1].kind, DrawCommand::Kind::Layer);
  EXPECT_EQ(UiDrawPass::LastDrawn().Commands()[1].version, first);
  // Still, then another motion with the same content: the same picture.
  group->alpha = 1;
  Frame();
  group->alpha = 0.7f;
  Frame();
  EXPECT_EQ(UiDrawPass::LastDrawn().Commands()[1].version, first);
  // A piece appears mid-motion: drawn anew, and it shows.
  LayerBox("New", card, {0, -250}, {100, 100}, Color::Hex(0x272838));
  const auto withNew = Frame();
  EXPECT_NE(UiDrawPass::LastDrawn().Commands()[1].version, first);
  ExpectNear(*withNew, 135, 177, Color::Lerp(LAYER_PAPER, Color::Hex(0x272838), 0.7f), 3);

  // An off-screen picture inside: no layer, the pieces drawn one by one.
  auto* shown = Node::Create("Picture", card)->AddComponent<TextureImage>();
  shown->node()->rect.Place({0.5f, 0.5f}, {0, 200}, {100, 100});
  shown->renderTexture = std::make_shared<RenderTexture>(8, 8);
  group->alpha = 1;
  Frame();
  group->alpha = 0.5f;
  const auto direct = Frame();
  EXPECT_EQ(Count(UiDrawPass::LastDrawn(), DrawCommand::Kind::Layer), 0u);
  ExpectNear(*direct, 85, 240, Color::Lerp(Color::Lerp(LAYER_PAPER, LAYER_SURFACE, 0.5f), Color::Hex(0xC9604A), 0.5f), 3);
}

}  // namespace
}  // namespace engine::testing
