/*
 * Checks how the canvas scales, where nodes land on the screen, and which node a pointer hits. The
 * tests build small trees on the fixture's canvas and ask the nodes and UiTree directly, without
 * running frames. Expected rects are in screen pixels with y going up, while placements are in
 * layout units, so the canvas scale stands between the two. A change of platform.size counts once
 * canvas->Refresh has run.
 */
#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_tree.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

class UiTreeTest : public UiTest {};

// The scale is the smaller of width / 1080 and height / 1920. A 1080 by 2400 screen gives min(1,
// 1.25) = 1, and 1920 by 1080 gives min(1.78, 0.5625) = 0.5625.
TEST_F(UiTreeTest, CanvasScaleFitsTheWholeReferenceOnEveryScreen) {
  struct Case {
    Vector2Int screen;
    float scale;
  } cases[] = {
      {{1080, 1920}, 1.f},  {{540, 960}, 0.5f},  {{1440, 2560}, 1440.f / 1080},
      {{1080, 2400}, 1.f},  // taller phone: width decides, extra height
      {{1200, 1920}, 1.f},  // wider: height decides
      {{1920, 1080}, 1080.f / 1920},
  };
  for (auto& c : cases) {
    platform.size = c.screen;
    canvas->Refresh();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.screen.x << "x" << c.screen.y;
    Vector2 units = canvasNode->LocalSize();
    // The side that did not decide the scale has units to spare: 1920 / 0.5625 is about 3413 wide.
    // The 0.01 allows for float rounding on the side that fits exactly.
    EXPECT_GE(units.x + 0.01f, 1080.f);
    EXPECT_GE(units.y + 0.01f, 1920.f);
    EXPECT_EQ(canvasNode->WorldRect(), Rect(0, 0, static_cast<float>(c.screen.x), static_cast<float>(c.screen.y)));
  }
}

TEST_F(UiTreeTest, AnchorsPivotsAndScaleGiveTheExpectedScreenRects) {
  platform.size = {540, 960};  // half scale: layout units are two pixels... halved
  canvas->Refresh();
  Node* panel = Node::Create("Panel", canvasNode);
  // Halved margins are 20 and 50 pixels, which leaves 540 - 40 = 500 by 960 - 100 = 860.
  panel->rect.Stretch(40, 100, 40, 100);  // left, bottom, right, top margins
  Node* corner = Node::Create("Corner", panel);
  // The panel's top right corner is at (520, 910). The offset of 10 units becomes 5 pixels and the
  // size 100 by 50, measured back from that corner because of the pivot.
  corner->rect.Place({1, 1}, {-10, -10}, {200, 100}, {1, 1});  // top-right, pivot top-right
  Node* scaled = Node::Create("Scaled", panel);
  scaled->rect.Place({0, 0}, {0, 0}, {100, 100}, {0, 0});
  // The node's own scale of 2 cancels the canvas scale of 0.5, so 100 units are 100 pixels here,
  // and children inherit this.
  scaled->rect.scale = {2, 2};
  Node* inner = Node::Create("Inner", scaled);
  inner->rect.Place({0.5f, 0.5f}, {0, 0}, {10, 10});

  EXPECT_EQ(panel->WorldRect(), Rect(20, 50, 500, 860));
  EXPECT_EQ(corner->WorldRect(), Rect(520 - 5 - 100, 910 - 5 - 50, 100, 50));
  EXPECT_EQ(scaled->WorldRect(), Rect(20, 50, 100, 100));
  EXPECT_EQ(inner->WorldRect(), Rect(20 + 50 - 5, 50 + 50 - 5, 10, 10));

  // The UI walk lays out the same way the nodes do.
  for (Node* n : {panel, corner, scaled, inner}) n->AddComponent<Image>();
  std::vector<UiBatch> batches;
  std::vector<int> order;
  UiTree::Collect(batches, order);
  // Nodes on one canvas come out as a single batch; the bare nodes had no Image and so nothing to
  // collect.
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].items.size(), 4u);
  for (auto& item : batches[0].items) EXPECT_EQ(item.worldRect, item.node->WorldRect()) << item.node->name();
}

TEST_F(UiTreeTest, RaycastFindsTheTopmostTargetRespectingMasksGroupsAndFlags) {
  // Siblings made later lie on top, so the order of creation below is part of the test.
  Node* back = Box("Back", nullptr, {0, 0}, {1000, 1000});
  back->AddComponent<Image>();
  Node* front = Box("Front", nullptr, {0, 0}, {200, 200});
  auto* frontImage = front->AddComponent<Image>();
  Node* masked = Box("Masked", nullptr, {300, 0}, {100, 100});
  masked->AddComponent<Mask>();
  Node* spill = Box("Spill", masked, {0, 0}, {300, 100});  // sticks out of its mask
  spill->AddComponent<Image>();
  Node* group = Box("Group", nullptr, {0, 300}, {200, 200});
  auto* fade = group->AddComponent<FadeGroup>();
  Node* inGroup = Box("InGroup", group, {0, 0}, {100, 100});
  inGroup->AddComponent<Image>();
  Node* rescued = Box("Rescued", group, {60, 60}, {50, 50});
  rescued->AddComponent<Image>();
  auto* rescueGroup = rescued->AddComponent<FadeGroup>();
  rescueGroup->ignoreParentGroups = true;

  auto hit = [](float x, float y) {
    // Points are given from the centre of the 1080 by 1920 screen, where the scale is 1 and units
    // equal pixels.
    Node* n = UiTree::Raycast({540 + x, 960 + y}).node;
    return n ? n->name() : std::string("none");
  };
  EXPECT_EQ(hit(0, 0), "Front");
  EXPECT_EQ(hit(300, 0), "Spill");
  // Spill covers x from 150 to 450 but its mask ends at 350, so 390 falls through to Back.
  EXPECT_EQ(hit(390, 0), "Back") << "outside the mask the child is not hit";
  EXPECT_EQ(hit(0, 300), "InGroup");
  EXPECT_EQ(hit(0, 1000), "none");

  frontImage->raycastTarget = false;
  EXPECT_EQ(hit(0, 0), "Back");
  front->SetActive(false);
  // The flag goes back on so that being inactive is the one reason left for Front not to be hit.
  frontImage->raycastTarget = true;
  EXPECT_EQ(hit(0, 0), "Back");

  fade->blocksRaycasts = false;
  EXPECT_EQ(hit(0, 300), "Back") << "a group that does not block lets the pointer through";
  // This point is in Rescued, which covers 35 to 85 by 335 to 385, and outside InGroup, so the
  // result comes from Rescued's own group.
  EXPECT_EQ(hit(70, 370), "Rescued") << "ignoreParentGroups starts afresh";
  fade->blocksRaycasts = true;
  fade->alpha = 0;
  EXPECT_EQ(hit(0, 300), "InGroup") << "an invisible group still takes the pointer";
}

TEST_F(UiTreeTest, CanvasSortOrderAndRaisedLayersDecideWhatIsOnTop) {
  Box("Low", nullptr, {0, 0}, {100, 100})->AddComponent<Image>();
  Node* second = Node::Create("Second");
  auto* secondCanvas = second->AddComponent<Canvas>();
  Node* other = Node::Create("Other", second);
  other->rect.Place({0.5f, 0.5f}, {0, 0}, {100, 100});
  other->AddComponent<Image>();
  // The node is used without a null check, so something must lie under the centre at each call.
  auto top = [] { return UiTree::Raycast({540, 960}).node->name(); };
  EXPECT_EQ(top(), "Other") << "same order: enabled later draws later";
  secondCanvas->sortOrder = -1;
  EXPECT_EQ(top(), "Low");

  Node* raised = Box("Raised", nullptr, {0, 0}, {50, 50});
  // Put below Low on purpose: it can come out on top through its sort order, not through its place
  // among the siblings.
  raised->SetAsFirstSibling();
  raised->AddComponent<Image>();
  auto* layer = raised->AddComponent<Canvas>();
  EXPECT_EQ(top(), "Low") << "a plain nested canvas draws in place";
  layer->overrideSorting = true;
  layer->sortOrder = 5;
  EXPECT_EQ(top(), "Raised");
  // A nested canvas takes over the scale of the canvas it lies in, even when it sorts on its own.
  EXPECT_FLOAT_EQ(layer->scaleFactor(), canvas->scaleFactor());
}

}  // namespace
}  // namespace engine::testing
