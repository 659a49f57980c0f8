/*
 * Checks the places and sizes that grid, row and column layouts give their children, and a list
 * that grows to fit its rows. The tests build a parent with Box or Node::Create, fill it with
 * children, run the layout and compare rects measured from the parent's top-left corner. Settings
 * changed on a living group take effect at the next run, so one scene serves several cases.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/vertical_layout.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

class LayoutGroupTest : public UiTest {
 protected:
  // Child rects relative to the parent's top-left corner: x right, y down.
  static Rect FromTopLeft(Node* child) {
    // World rects have y growing upward, so the distance down from the top is the difference of
    // the two upper edges.
    Rect p = child->parent()->WorldRect(), c = child->WorldRect();
    return {c.x - p.x, p.yMax() - c.yMax(), c.width, c.height};
  }
  std::vector<Node*> Children(Node* parent, int n, Vector2 size) {
    std::vector<Node*> out;
    for (int i = 0; i < n; ++i) out.push_back(Box("c" + std::to_string(i), parent, {0, 0}, size));
    return out;
  }
};

TEST_F(LayoutGroupTest, GridFillsRowsFromTheChosenCornerWithAlignment) {
  Node* grid = Box("Grid", nullptr, {0, 0}, {1000, 1000});
  auto* g = grid->AddComponent<GridLayout>();
  g->cellSize = {100, 50};
  g->spacing = {10, 20};
  g->padding = {5, 5, 5, 5};
  g->constraint = GridLayout::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  // The children start at 1 × 1, so a 100 × 50 result can come only from cellSize.
  auto cells = Children(grid, 5, {1, 1});
  UiLayout::Run();
  EXPECT_EQ(FromTopLeft(cells[0]), Rect(5, 5, 100, 50));
  // The third column starts at 5 + 2 × (100 + 10) = 225, and the second row below at 5 + 50 + 20 =
  // 75.
  EXPECT_EQ(FromTopLeft(cells[2]), Rect(225, 5, 100, 50));
  EXPECT_EQ(FromTopLeft(cells[3]), Rect(5, 75, 100, 50));

  g->startCorner = GridLayout::Corner::LowerRight;
  g->childAlignment = TextAnchor::MiddleCenter;
  UiLayout::Run();
  // 3 × 2 cells = 320 × 120, centred in 990 × 990 inside the padding.
  float x0 = 5 + (990 - 320) / 2.f, y0 = 5 + (990 - 120) / 2.f;
  // Filling starts at the lower right, so cell 0 sits in the last column of the bottom row, and
  // cell 4 in the middle column of the top row.
  EXPECT_EQ(FromTopLeft(cells[0]), Rect(x0 + 220, y0 + 70, 100, 50));
  EXPECT_EQ(FromTopLeft(cells[4]), Rect(x0 + 110, y0, 100, 50));
  EXPECT_EQ(g->PreferredSize(), Vector2(330, 130));

  g->constraint = GridLayout::Constraint::Flexible;  // as many columns as fit
  EXPECT_EQ(g->GridShape(25), Vector2Int(9, 3)) << "9 × 100 + 8 × 10 fits in 990";
}

TEST_F(LayoutGroupTest, RowsAndColumnsPlaceSizeAndSkipIgnoredChildren) {
  Node* row = Box("Row", nullptr, {0, 0}, {600, 100});
  auto* h = row->AddComponent<HorizontalLayout>();
  h->spacing = 10;
  h->padding.left = 20;
  h->childAlignment = TextAnchor::MiddleLeft;
  auto kids = Children(row, 3, {100, 40});
  kids[1]->AddComponent<LayoutElement>()->ignoreLayout = true;
  UiLayout::Run();
  EXPECT_EQ(FromTopLeft(kids[0]), Rect(20, 30, 100, 40));
  // The ignored middle child takes neither width nor spacing: 20 + 100 + 10 = 130. Vertically,
  // (100 - 40) / 2 = 30.
  EXPECT_EQ(FromTopLeft(kids[2]), Rect(130, 30, 100, 40));

  h->controlChildWidth = h->controlChildHeight = true;
  h->childForceExpandWidth = h->childForceExpandHeight = true;
  UiLayout::Run();
  // Two children share 600 - 20 - 10 = 570, so they get 285 each, and the second starts at 20 +
  // 285 + 10 = 315.
  EXPECT_EQ(FromTopLeft(kids[0]), Rect(20, 0, 285, 100));
  EXPECT_EQ(FromTopLeft(kids[2]), Rect(315, 0, 285, 100));

  Node* column = Box("Column", nullptr, {0, 0}, {300, 900});
  auto* v = column->AddComponent<VerticalLayout>();
  v->spacing = 12;
  v->childAlignment = TextAnchor::LowerCenter;
  auto items = Children(column, 2, {100, 100});
  UiLayout::Run();
  // Two items and one gap are 212 tall and rest on the bottom edge of the 900 tall column.
  EXPECT_EQ(FromTopLeft(items[0]), Rect(100, 900 - 212, 100, 100));
  EXPECT_EQ(FromTopLeft(items[1]), Rect(100, 900 - 100, 100, 100));
}

TEST_F(LayoutGroupTest, FitterGrowsAListToItsContent) {
  Node* list = Node::Create("List", canvasNode);
  list->rect.anchorMin = {0, 1};
  list->rect.anchorMax = {1, 1};
  // The pivot on the top edge keeps that edge in place, so the list grows downward.
  list->rect.pivot = {0.5f, 1};
  list->rect.sizeDelta = {0, 10};
  auto* v = list->AddComponent<VerticalLayout>();
  v->spacing = 20;
  v->padding = {0, 0, 30, 30};
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) {
    auto* image = Box("Row", list, {0, 0}, {10, 10})->AddComponent<Image>();
    // The 150 tall texture gives the row its preferred height; the row's own 10 must give way to
    // it.
    image->SetTexture(std::make_shared<Texture>(200, 150));
    v->controlChildHeight = true;
  }
  FrameLoop::RunFrame();
  EXPECT_FLOAT_EQ(list->LocalSize().y, 30 + 4 * 150 + 3 * 20 + 30);
}

}  // namespace
}  // namespace engine::testing
