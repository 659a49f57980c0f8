/*
 * Checks how a Label measures, aligns, scales and shrinks its text, and how a mirrored Image is
 * drawn and hit. Labels come from Make; after a frame, Drawn reads back the texture call that the
 * test renderer recorded. Comparing Picture() between frames tells a redrawn text from a reused
 * picture. Expected positions count from the screen centre at (540, 960), with y growing upward.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_tree.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

class LabelTest : public UiTest {
 protected:
  Label* Make(const std::string& text, Vector2 size) {
    Node* n = Box("Label", nullptr, {0, 0}, size);
    auto* l = n->AddComponent<Label>();
    l->text = text;
    return l;
  }
  // The screen rect the label's picture was drawn into.
  Rect Drawn() {
    // The first texture call wins, so the label must be the first textured thing in the scene.
    // With no such call the result is an empty rect.
    for (auto& c : platform.renderer.calls)
      if (c.what == "texture") return c.dst;
    return {};
  }
};

TEST_F(LabelTest, PreferredSizeFollowsTheTextAndWrapsToTheWidth) {
  auto* l = Make("Play", {1000, 100});
  Vector2 one = l->PreferredSize();
  l->text = "Play Play Play";
  Vector2 three = l->PreferredSize();
  EXPECT_GT(three.x, 2.5f * one.x);
  EXPECT_FLOAT_EQ(three.y, one.y);
  // A line one and a half words wide holds a single "Play", so the three words need three lines.
  l->node()->rect.sizeDelta.x = one.x * 1.5f;
  Vector2 wrapped = l->PreferredSize();
  EXPECT_LE(wrapped.x, one.x * 1.5f + 1);
  EXPECT_GT(wrapped.y, 2.5f * one.y) << "three lines";
  l->node()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  // Without wrapping the preferred width is that of the whole line again, so the fitter has to
  // widen the node from 1.5 words to three.
  l->wrap = false;
  UiLayout::Run();
  EXPECT_FLOAT_EQ(l->node()->LocalSize().x, three.x);
}

TEST_F(LabelTest, AlignmentPlacesThePictureAndFadesKeepIt) {
  auto* l = Make("Hints", {800, 300});
  l->alignment = TextAnchor::MiddleCenter;
  FrameLoop::RunFrame();
  Rect r = Drawn();
  ASSERT_GT(r.width, 0.f);
  EXPECT_NEAR(r.center().x, 540, 1.5f);
  EXPECT_NEAR(r.center().y, 960, 1.5f);
  l->alignment = TextAnchor::LowerRight;
  FrameLoop::RunFrame();
  r = Drawn();
  auto picture = l->Picture();
  // The 800 × 300 box is centred on (540, 960), so its right edge is at x = 940 and its bottom
  // edge at y = 810.
  EXPECT_NEAR(r.xMax(), 540 + 400, 1.5f);
  EXPECT_NEAR(r.y, 960 - 150, 1.5f);
  l->color.a = 0.5f;
  FrameLoop::RunFrame();
  EXPECT_EQ(l->Picture(), picture) << "alpha is a tint; the text is not drawn again";
  EXPECT_FLOAT_EQ(platform.renderer.calls[0].tint.a, 0.5f);
}

TEST_F(LabelTest, WhileItsScaleMovesTheTextIsRedrawnOnlyOnceItHoldsStill) {
  auto* l = Make("Out of lives", {800, 200});
  l->alignment = TextAnchor::MiddleCenter;
  FrameLoop::RunFrame();
  auto still = l->Picture();
  const Rect before = Drawn();
  // A popup growing in: a few per cent a frame.
  for (float scale : {1.02f, 1.04f}) {
    l->node()->rect.scale = {scale, scale};
    FrameLoop::RunFrame();
    EXPECT_EQ(l->Picture(), still) << "scale " << scale;
    EXPECT_NEAR(Drawn().width, before.width * scale, 1.5f) << "the old picture, drawn larger";
  }
  FrameLoop::RunFrame();  // the scale held still for a frame
  EXPECT_NE(l->Picture(), still);
  EXPECT_NEAR(Drawn().width, static_cast<float>(l->Picture()->width()), 0.01f) << "drawn one to one again";
  // A jump far beyond a motion's step is drawn anew at once.
  auto settled = l->Picture();
  // From 1.04 to 1.5 is a step of about 44 per cent, against 2 per cent in the loop above.
  l->node()->rect.scale = {1.5f, 1.5f};
  FrameLoop::RunFrame();
  EXPECT_NE(l->Picture(), settled);
}

TEST_F(LabelTest, BestFitShrinksLongTextIntoItsRect) {
  auto* l = Make("Ein sehr langer Knopftext", {300, 60});
  l->fontSize = 60;
  l->wrap = false;
  l->bestFit = true;
  l->bestFitMinSize = 20;
  FrameLoop::RunFrame();
  EXPECT_LT(l->RenderedFontSize(), 60.f);
  EXPECT_GE(l->RenderedFontSize(), 20.f);
  EXPECT_LE(Drawn().width, 300.5f);
}

TEST_F(LabelTest, NegativeScaleMirrorsSimpleImages) {
  Node* arrow = Box("Arrow", nullptr, {0, 0}, {100, 50});
  arrow->AddComponent<Image>()->SetTexture(std::make_shared<Texture>(4, 2, Color::White()));
  arrow->rect.scale = {-1, 1};
  FrameLoop::RunFrame();
  ASSERT_EQ(platform.renderer.calls.size(), 1u);
  // The box covers x 490 to 590; mirrored, the rect starts at the right edge, 590, and runs 100
  // back to the left.
  EXPECT_EQ(platform.renderer.calls[0].dst, Rect(590, 935, -100, 50));
  EXPECT_EQ(UiTree::Raycast({500, 950}).node, arrow) << "hit testing sees the covered area";
}

}  // namespace
}  // namespace engine::testing
