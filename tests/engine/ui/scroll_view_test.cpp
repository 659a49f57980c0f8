/*
 * Checks how a ScrollView moves its content by dragging, gliding, springing back and direct
 * positioning. The fixture puts 3000 tall content into a 1000 tall view, so the offset read by Y()
 * rests between 0 at the top end and 2000 at the bottom. Normalized positions run the other way,
 * from 1 at the top to 0. A last test subclasses the view to watch its hooks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

class ScrollViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = Box("View", nullptr, {0, 0}, {1000, 1000});
    view->AddComponent<Image>();
    view->AddComponent<Mask>();
    scroll = view->AddComponent<ScrollView>();
    scroll->horizontal = false;
    content = Node::Create("Content", view);
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    // Anchored and pivoted at the top edge, the content has offset 0 when its top meets the
    // view's, and a positive offset shows what lies further down.
    content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {0, 3000};
    scroll->content = content;
    // Lays out view and content first, so a test starts from a settled scroll position.
    FrameLoop::RunFrame();
  }
  float Y() const { return content->rect.anchoredPosition.y; }
  Node* view = nullptr;
  Node* content = nullptr;
  ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, DragMovesTheContentWithThePointer) {
  Inject(InputEvent::Type::PointerDown, {540, 700});
  FrameLoop::RunFrame();
  for (int i = 1; i <= 5; ++i) {
    Inject(InputEvent::Type::PointerMove, {540, 700 + 60.f * i});
    FrameLoop::RunFrame();
  }
  EXPECT_TRUE(scroll->IsDragging());
  // The content follows from where the drag began (past the threshold), not from the press.
  float threshold = PointerInput::DragThreshold();
  // Moves come in steps of 60, so the drag begins at the first step to reach the threshold. With a
  // threshold of up to 60 that is y = 760, and the content ends at 240.
  float beganAt = 700 + 60.f * std::ceil(threshold / 60.f);
  EXPECT_NEAR(Y(), 1000 - beganAt, 0.01f);
  Inject(InputEvent::Type::PointerUp, {540, 1000});
  FrameLoop::RunFrame();
  EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollViewTest, InertiaGlidesAfterAFlickAndSlowsDown) {
  DragFrames({540, 500}, {540, 900}, 4);  // 100 units per frame
  float released = Y();
  float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 1000.f);
  FrameLoop::RunSeconds(0.25f);
  float v1 = scroll->velocity().y;
  EXPECT_GT(Y(), released + 50) << "keeps moving after the release";
  EXPECT_LT(v1, v0);
  // The speed is multiplied by decelerationRate for each second; a rate of 0.0625, for example,
  // would leave half of it after a quarter second.
  EXPECT_NEAR(v1 / v0, std::pow(scroll->decelerationRate, 0.25f), 0.05f);
  FrameLoop::RunSeconds(6);
  // Exactly zero: the fading speed is cut off in the end instead of shrinking for ever.
  EXPECT_EQ(scroll->velocity().y, 0.f);
}

TEST_F(ScrollViewTest, ElasticEndsStretchLessThanTheDragAndSpringBack) {
  DragFrames({540, 900}, {540, 500}, 4);  // pulls down past the top end
  float over = -Y();
  EXPECT_GT(over, 0.f);
  EXPECT_LT(over, 400.f - PointerInput::DragThreshold()) << "rubber band: moves less than the finger";
  FrameLoop::RunSeconds(1.5f);
  EXPECT_NEAR(Y(), 0.f, 0.5f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1.f, 1e-3) << "top end";
}

TEST_F(ScrollViewTest, ClampedNeverPassesTheEnds) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  DragFrames({540, 900}, {540, 300}, 6);
  EXPECT_EQ(Y(), 0.f);
  // The pointer travels 900 units, so the glide has to cover the rest of the way to 2000 and stop
  // there.
  DragFrames({540, 500}, {540, 1400}, 3);  // a fast flick upwards
  FrameLoop::RunSeconds(3);
  EXPECT_NEAR(Y(), 2000.f, 0.01f) << "content 3000 tall in a 1000 view";
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.f, 1e-3);
}

TEST_F(ScrollViewTest, NormalizedPositionRoundTrips) {
  scroll->SetVerticalNormalizedPosition(0.25f);
  // A quarter up from the bottom is (1 - 0.25) × 2000 = 1500 from the top.
  EXPECT_NEAR(Y(), 1500.f, 0.01f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-4);
  // Lets the first change pass before the listener is added, so it sees just the second one.
  FrameLoop::RunFrame();
  std::vector<Vector2> seen;
  scroll->onValueChanged.Add([&](Vector2 v) { seen.push_back(v); });
  scroll->SetVerticalNormalizedPosition(1);
  FrameLoop::RunFrame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].y, 1.f, 1e-4);
}

// The drag overrides must forward to the base, which does the scrolling; the layout hook only
// records.
struct HookedScroll : ScrollView {
  std::vector<std::string> calls;
  void OnBeginDrag(const PointerEventData& e) override {
    calls.push_back("begin");
    ScrollView::OnBeginDrag(e);
  }
  void OnEndDrag(const PointerEventData& e) override {
    calls.push_back("end");
    ScrollView::OnEndDrag(e);
  }
  void OnLayoutComplete() override { calls.push_back("layout"); }
};

TEST_F(ScrollViewTest, SubclassHooksSeeDragsAndLayoutChanges) {
  Node* v = Box("Hooked", nullptr, {0, 0}, {800, 800});
  v->AddComponent<Image>();
  auto* hooked = v->AddComponent<HookedScroll>();
  Node* c = Box("Content", v, {0, 0}, {2400, 800});
  hooked->content = c;
  FrameLoop::RunFrame();
  FrameLoop::RunFrame();
  EXPECT_EQ(hooked->calls, (std::vector<std::string>{"layout"})) << "once when enabled, then only on change";
  // A new child under the content counts as a layout change, while the drag that follows adds no
  // layout call.
  Node::Create("Page", c);
  FrameLoop::RunFrame();
  DragFrames({540, 960}, {300, 960}, 3);
  EXPECT_EQ(hooked->calls, (std::vector<std::string>{"layout", "layout", "begin", "end"}));
  // The pointer goes 240 to the left, but the travel before the drag begins does not move the
  // content.
  EXPECT_LT(c->rect.anchoredPosition.x, -100.f);
}

}  // namespace
}  // namespace engine::testing
