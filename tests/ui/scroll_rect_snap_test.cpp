// The page view: releases settle on the nearest page, flicks move one page
// on, jumps clamp, the end controls follow the current page, dots follow the
// pages, and a list inside a page view shares drags by their direction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_test_support.h"
#include "ui/children_listener.h"
#include "ui/scroll_rect_nested.h"
#include "ui/scroll_rect_snap.h"
#include "ui/scroll_rect_snap_page_dots.h"

namespace {

using namespace engine;
using engine::testing::UiTest;

// Width of a page and of the view alike, so one page fills the view and page i is in place when
// the content's x is -i × PAGE.
constexpr float PAGE = 1080;
constexpr float Y = 960;

class ScrollRectSnapTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = Box("View", nullptr, {0, 0}, {PAGE, 800});
    view->AddComponent<Image>();
    view->AddComponent<Mask>();
    snap = view->AddComponent<ScrollRectSnap>();
    snap->vertical = false;
    content = Node::Create("Content", view);
    // Left edge on the view's left edge; pages side by side from there.
    content->rect.Place({0, 0.5f}, {0, 0}, {PAGE, 800}, {0, 0.5f});
    // The content has no pages yet. Tests add them and then run frames, so that the view can take
    // notice of them.
    snap->content = content;
    previous = Box("Previous", nullptr, {-400, -600}, {132, 132});
    next = Box("Next", nullptr, {400, -600}, {132, 132});
    // The "previous" control goes away on the first page and the "next" control on the last; with
    // a single page both conditions hold at once.
    snap->elementsToHideOnMin = {previous};
    snap->elementsToHideOnMax = {next};
    // These listeners only record: snaps counts the arrivals, and the last entry of ends tells
    // which end state was reported most recently.
    snap->onSnap.Add([this] { ++snaps; });
    snap->onLeft.Add([this] { ends.push_back("left"); });
    snap->onMiddle.Add([this] { ends.push_back("middle"); });
    snap->onRight.Add([this] { ends.push_back("right"); });
    snap->onNone.Add([this] { ends.push_back("none"); });
  }

  void AddPages(int n) {
    for (int i = 0; i < n; ++i) {
      // Numbering goes on from the pages already there, so a second call appends instead of
      // stacking new pages on the old ones.
      int index = static_cast<int>(content->childCount());
      Node* page = Node::Create("Page " + std::to_string(index), content);
      // The position is the page's centre, measured from the content's left edge: page 0 sits at
      // 540, page 1 at 1620.
      page->rect.Place({0, 0.5f}, {PAGE * index + PAGE / 2, 0}, {PAGE, 800});
      page->AddComponent<Image>()->color = Color{0.2f + 0.1f * static_cast<float>(index % 5), 0.3f, 0.4f, 1};
      // The content has to grow with each page. Its pivot is on the left edge, so it grows to the
      // right and the earlier pages stay where they are.
      content->rect.sizeDelta.x = PAGE * static_cast<float>(content->childCount());
    }
  }

  // Where page i's centre is on screen, and how far page 0 sits from its snapped place.
  float PageX(int i) const { return snap->Element(i)->WorldPosition().x; }
  float X() const { return content->rect.anchoredPosition.x; }
  // 30 frames of 1/60 s are half a second, which must be enough for a glide to finish; a test that
  // sets a longer snapTime needs more frames.
  void Settle() { FrameLoop::RunFrames(30); }

  // Drags left or right by `distance` px, then holds still so the release carries no speed.
  void SlowDrag(float distance) {
    Inject(InputEvent::Type::PointerDown, {540, Y});
    FrameLoop::RunFrame();
    // Ten equal moves with a frame after each, so that the view sees a drag and not one leap.
    for (int i = 1; i <= 10; ++i) {
      Inject(InputEvent::Type::PointerMove, {540 + distance * static_cast<float>(i) / 10, Y});
      FrameLoop::RunFrame();
    }
    FrameLoop::RunFrames(3);
    Inject(InputEvent::Type::PointerUp, {540 + distance, Y});
    FrameLoop::RunFrame();
  }
  // Drags by `distance`, holds still, then ends with one step of `lastStep` px in the
  // frame before the release: a flick of lastStep × 60 px per second.
  void Flick(float distance, float lastStep) {
    Inject(InputEvent::Type::PointerDown, {540, Y});
    FrameLoop::RunFrame();
    for (int i = 1; i <= 10; ++i) {
      Inject(InputEvent::Type::PointerMove, {540 + distance * static_cast<float>(i) / 10, Y});
      FrameLoop::RunFrame();
    }
    // Without this pause the drag's own speed would count: -100 px in ten frames is 600 px per
    // second, far more than the last step is meant to carry.
    FrameLoop::RunFrames(3);
    Inject(InputEvent::Type::PointerMove, {540 + distance + lastStep, Y});
    FrameLoop::RunFrame();
    Inject(InputEvent::Type::PointerUp, {540 + distance + lastStep, Y});
    FrameLoop::RunFrame();
  }

  Node* view = nullptr;
  Node* content = nullptr;
  Node* previous = nullptr;
  Node* next = nullptr;
  ScrollRectSnap* snap = nullptr;
  int snaps = 0;
  std::vector<std::string> ends;
};

TEST_F(ScrollRectSnapTest, ASlowReleaseSettlesOnTheNearestPage) {
  AddPages(3);
  Settle();
  ASSERT_FLOAT_EQ(PageX(0), 540);
  // Page 0's centre is now around 240 and page 1's around 1320. From the view's centre at 540 that
  // is 300 against 780.
  SlowDrag(-300);  // page 0 still nearest
  Settle();
  EXPECT_EQ(snap->currentElement(), 0);
  EXPECT_NEAR(PageX(0), 540, 0.01f);

  // Now page 0 is around -160 and page 1 around 920, so the distances are 700 and 380 and the
  // nearest page changes.
  SlowDrag(-700);  // past half a page: page 1 is nearest now
  Settle();
  EXPECT_EQ(snap->currentElement(), 1);
  EXPECT_NEAR(PageX(1), 540, 0.01f);
}

TEST_F(ScrollRectSnapTest, AFlickMovesOnOnlyAboveTheThresholdAndBeforeThePageIsPassed) {
  // Two things decide: the speed, with 60 px per second enough and 30 not, and the side of the
  // centre on which the nearest page lies. In the first case page 0 stands near 439, already left
  // of 540, so a flick left goes on to page 1. In the last case page 1 stands near 639, so the
  // same flick only brings it back.
  struct Case {
    const char* what;
    int startPage;
    float distance, lastStep;
    int expected;
  };
  const Case cases[] = {
      {"flick left at 60 px/s, page 0 nearest and left of centre", 0, -100, -1, 1},
      {"left at 30 px/s is below the threshold", 0, -100, -0.5f, 0},
      {"flick right at 60 px/s from page 1", 1, 100, 1, 0},
      {"flick left on the last page stays (clamped)", 2, -100, -1, 2},
      {"flick right on the first page stays", 0, 100, 1, 0},
      // Dragged right, page 1 sits right of centre: a flick left only brings it back.
      {"dragged right, flicked left: settles on the nearest", 1, 100, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one view, so pages are added just for the first of them.
    if (content->childCount() == 0) AddPages(3);
    // A jump without a glide gives each case its own start, whatever page the case before ended
    // on.
    snap->SnapToElement(c.startPage, false);
    FrameLoop::RunFrame();
    Flick(c.distance, c.lastStep);
    Settle();
    EXPECT_EQ(snap->currentElement(), c.expected);
    EXPECT_NEAR(PageX(c.expected), 540, 0.01f);
  }
}

TEST_F(ScrollRectSnapTest, TheGlideTakesSnapTimeAlongItsCurveAndEndsExactly) {
  AddPages(3);
  Settle();
  snap->snapTime = 0.5f;
  // Settling the new pages may already have counted as a snap; only those of the glide matter from
  // here on.
  snaps = 0;
  ASSERT_TRUE(snap->SnapToElement(2));
  EXPECT_TRUE(snap->IsGliding());
  // Linear: the first step runs at once, one frame's share of the way.
  float target = -2 * PAGE;
  FrameLoop::RunFrames(14);  // 15 steps of 1/60 s = half the glide
  // The way is 2160 px in 30 steps of 72 px, so halfway is -1080. The tolerance of 43.2 px is less
  // than one step: a glide that started a frame late would fail.
  EXPECT_NEAR(X(), target * 0.5f, PAGE * 0.04f);
  // The snap is reported on arrival, not at the start of the glide.
  EXPECT_EQ(snaps, 0);
  FrameLoop::RunFrames(30);
  EXPECT_FALSE(snap->IsGliding());
  // The end is compared as equal, not as near: the last step has to put the content on the target
  // itself, without leftovers from adding up frame times.
  EXPECT_FLOAT_EQ(X(), target);
  EXPECT_EQ(snaps, 1);

  snap->easeType = EasingFunctionV3::Ease::EaseOutQuad;
  snap->SnapToElement(0);
  FrameLoop::RunFrames(14);
  // The way back starts at -2160. Ease-out quad has covered 1 - 0.5² = 0.75 of it at half time,
  // which leaves -540; a linear glide would still be at -1080.
  EXPECT_NEAR(X(), target * 0.25f, 1) << "ease-out quad: three quarters of the way at half time";
  Settle();
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ScrollRectSnapTest, JumpsClampAndBadIndexesChangeNothing) {
  AddPages(4);
  Settle();
  // GoToElement pulls a wrong index into range: 10 becomes 3 with four pages, and -2 becomes 0.
  snap->GoToElement(10);
  Settle();
  EXPECT_EQ(snap->currentElement(), 3);
  snap->GoToElement(-2);
  Settle();
  EXPECT_EQ(snap->currentElement(), 0);

  snap->SnapToElement(2, false);
  Log::Capture log;
  // SetCurrentElement and SnapToElement are stricter: they log an error and leave both page and
  // position alone. Index 4 is the first one past the end of four pages.
  snap->SetCurrentElement(-1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "element cannot be a negative number"));
  EXPECT_FALSE(snap->SnapToElement(4));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "index outside of the bounds"));
  EXPECT_EQ(snap->currentElement(), 2);
  EXPECT_FLOAT_EQ(X(), -2 * PAGE);

  // The second call comes while the glide to page 3 is still under way, so it has to count from
  // the new page and not from where the content is.
  snap->NextElement();
  snap->NextElement();  // no page after the last
  Settle();
  EXPECT_EQ(snap->currentElement(), 3);
  snap->SnapToElement(0, false);
  snap->PreviousElement();
  EXPECT_EQ(snap->currentElement(), 0);
}

TEST_F(ScrollRectSnapTest, EndControlsFollowTheCurrentPage) {
  AddPages(1);
  Settle();
  // A single page is first and last at the same time, which has its own event instead of "left" or
  // "right".
  EXPECT_EQ(ends.back(), "none");
  EXPECT_FALSE(previous->activeSelf());
  EXPECT_FALSE(next->activeSelf());

  // Two more pages make three, enough for a first, a middle and a last one.
  AddPages(2);
  Settle();
  struct Case {
    int page;
    const char* event;
    bool previousShown, nextShown;
  };
  for (Case c : {Case{0, "left", false, true}, Case{1, "middle", true, true}, Case{2, "right", true, false}}) {
    snap->SnapToElement(c.page, false);
    // No frame runs between the jump and the checks: event and controls are brought up to date
    // within the call.
    EXPECT_EQ(ends.back(), c.event);
    EXPECT_EQ(previous->activeSelf(), c.previousShown) << c.page;
    EXPECT_EQ(next->activeSelf(), c.nextShown) << c.page;
  }
}

TEST_F(ScrollRectSnapTest, AJumpWhileInactivePlacesTheContentAtOnce) {
  AddPages(3);
  Settle();
  view->SetActive(false);
  snaps = 0;
  std::vector<int> values;
  snap->onValueChange.Add([&values](int i) { values.push_back(i); });
  // No frame runs after the view was switched off, so position, snap count and value event must
  // all be finished when the call returns.
  ASSERT_TRUE(snap->SnapToElement(2, false));
  EXPECT_FLOAT_EQ(X(), -2 * PAGE);
  EXPECT_EQ(snaps, 1);
  ASSERT_TRUE(snap->SnapToElement(1, true));  // no glide without an active view
  EXPECT_FLOAT_EQ(X(), -PAGE);
  EXPECT_EQ(snaps, 2);
  EXPECT_EQ(values, (std::vector<int>{2, 1}));
}

TEST_F(ScrollRectSnapTest, NewPagesAreCountedAndThePageKeepsItsPlace) {
  AddPages(2);
  Settle();
  snap->SnapToElement(1, false);
  int changes = 0;
  snap->onChangeContentChildren.Add([&changes] { ++changes; });
  // The content widens from 2160 to 3240 px. Page 1 was the last page until now, so "next" was
  // hidden and has to come back without a new jump.
  AddPages(1);
  FrameLoop::RunFrame();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(snap->ElementCount(), 3);
  EXPECT_EQ(snap->currentElement(), 1);
  EXPECT_NEAR(PageX(1), 540, 0.01f);
  EXPECT_TRUE(next->activeSelf()) << "a page after the current one appeared";
}

// Page dots ---------------------------------------------------------------

class PageDotsTest : public ScrollRectSnapTest {
 protected:
  void SetUp() override {
    ScrollRectSnapTest::SetUp();
    dotsNode = Box("Dots", nullptr, {0, -800}, {600, 60});
    // Switched off until the tests have their pages, so that the row also gets its fields before
    // it is first enabled.
    dotsNode->SetActive(false);
    dotsView = dotsNode->AddComponent<ScrollRectSnapPageDots>();
    dotsView->scrollRectSnap = snap;
    dotsView->defaultDotColor = Color::Hex(0xB8B0A4);
    dotsView->selectedDotColor = Color::Hex(0x272838);
    dotsView->dotPrefab = engine::Template<ScrollRectSnapDot>([this](Node* parent) {
      Node* n = Node::Create("Dot", parent);
      // The counter only goes up: dots stand at 40, 100, 160 and so on, and a new dot never takes
      // the place of one removed earlier.
      n->rect.Place({0, 0.5f}, {40.f + 60.f * static_cast<float>(made++), 0}, {40, 40});
      auto* dot = n->AddComponent<ScrollRectSnapDot>();
      dot->image = n->AddComponent<Image>();
      dot->button = n->AddComponent<Button>();
      return dot;
    });
  }
  std::vector<int64_t> DotIds() const {
    std::vector<int64_t> ids;
    // Ids in row order, so a comparison shows both whether a dot is still the same object and
    // where it has moved.
    for (auto& d : dotsView->dots) ids.push_back(d->InstanceId());
    return ids;
  }
  Color Tint(size_t i) const { return dotsView->dots[i]->Image()->color; }

  Node* dotsNode = nullptr;
  ScrollRectSnapPageDots* dotsView = nullptr;
  int made = 0;
};

TEST_F(PageDotsTest, DotsFollowThePagesAddedAtTheEndRemovedFromTheFront) {
  AddPages(4);
  Settle();
  // Enabling the row builds the dots for pages that were there before it.
  dotsNode->SetActive(true);
  ASSERT_EQ(dotsView->dots.size(), 4u);
  EXPECT_EQ(dotsView->selectedDot, 0);
  EXPECT_EQ(Tint(0), dotsView->selectedDotColor);
  EXPECT_EQ(Tint(1), dotsView->defaultDotColor);
  auto before = DotIds();

  AddPages(1);
  FrameLoop::RunFrame();
  ASSERT_EQ(dotsView->dots.size(), 5u);
  auto after = DotIds();
  EXPECT_EQ(std::vector<int64_t>(after.begin(), after.begin() + 4), before) << "the old dots stay, the new one is last";
  EXPECT_EQ(Tint(4), dotsView->defaultDotColor);

  snap->SnapToElement(3, false);
  // The higher index goes first, so that taking out one page can't shift the other.
  Node::Destroy(content->GetChild(4));
  Node::Destroy(content->GetChild(3));
  FrameLoop::RunFrame();
  ASSERT_EQ(dotsView->dots.size(), 3u);
  // Five dots for three pages: two leave, and since they leave from the front, the former dots 2,
  // 3 and 4 remain.
  EXPECT_EQ(DotIds(), std::vector<int64_t>(after.begin() + 2, after.end())) << "surplus dots leave from the front";
  // Still tinted as before the removal: the old dot 3 is now at position 1.
  EXPECT_EQ(Tint(1), dotsView->selectedDotColor);
}

TEST_F(PageDotsTest, TheCurrentDotIsTintedAndADotJumpsToItsPage) {
  AddPages(3);
  Settle();
  dotsNode->SetActive(true);
  snap->SnapToElement(2, false);
  EXPECT_EQ(dotsView->selectedDot, 2);
  EXPECT_EQ(Tint(0), dotsView->defaultDotColor);
  EXPECT_EQ(Tint(2), dotsView->selectedDotColor);

  // The dot only asks the page view for its page; the tints then follow from the view's own change
  // of page.
  dotsView->dots[1]->Button()->Press();
  Settle();
  EXPECT_EQ(snap->currentElement(), 1);
  EXPECT_NEAR(PageX(1), 540, 0.01f);
  EXPECT_EQ(Tint(1), dotsView->selectedDotColor);
  EXPECT_EQ(Tint(2), dotsView->defaultDotColor);

  dotsView->SetCurrentDot(7);  // no such dot: none is tinted
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Tint(i), dotsView->defaultDotColor);

  dotsNode->SetActive(false);
  snap->SnapToElement(0, false);
  // The number 7 was kept although no dot has it, which makes it easy to see that the jump to page
  // 0 did not reach the disabled row.
  EXPECT_EQ(dotsView->selectedDot, 7) << "a disabled row does not follow";
  dotsNode->SetActive(true);
  // Enabling the row again reads the current page afresh, so changes missed meanwhile are made up
  // for.
  EXPECT_EQ(dotsView->selectedDot, 0);
}

// Nested views ------------------------------------------------------------

TEST_F(ScrollRectSnapTest, AListInsideThePagesSharesDragsByDirection) {
  AddPages(3);
  Settle();
  Node* list = Node::Create("List", snap->Element(0));
  list->rect.Place({0.5f, 0.5f}, {0, 0}, {800, 600});
  list->AddComponent<Image>();
  list->AddComponent<Mask>();
  auto* nested = list->AddComponent<ScrollRectNested>();
  // The list scrolls up and down only and names the page view as its parent, so that it can pass
  // on a sideways drag that begins on it.
  nested->horizontal = false;
  nested->rectParent = snap;
  Node* listContent = Node::Create("Rows", list);
  // 3000 px of rows in a window of 600 leave 2400 px to scroll, so the later drag of 300 px does
  // not run into the end.
  listContent->rect.Place({0.5f, 1}, {0, 0}, {800, 3000}, {0.5f, 1});
  listContent->AddComponent<Image>();
  nested->content = listContent;
  Settle();

  // Mostly sideways: the pages turn, the list stays.
  DragFrames({800, Y}, {200, Y + 40}, 6);
  Settle();
  // The drag of -600 px puts page 0 near -60 and page 1 near 1020. That is 600 against 480 from
  // the centre, so page 1 wins even without a flick.
  EXPECT_EQ(snap->currentElement(), 1);
  EXPECT_FLOAT_EQ(listContent->rect.anchoredPosition.y, 0);
  // Passing the drag on lasts for one drag only; if it stayed set, the next upward drag would go
  // to the pages too.
  EXPECT_FALSE(nested->routeToParent);

  // The list lives in page 0, so that page has to be back under the pointer before the second
  // drag.
  snap->SnapToElement(0, false);
  FrameLoop::RunFrame();
  // Mostly upwards: the list scrolls, the pages stay.
  Inject(InputEvent::Type::PointerDown, {540, 700});
  FrameLoop::RunFrame();
  for (int i = 1; i <= 6; ++i) {
    Inject(InputEvent::Type::PointerMove, {540 + 5.f * static_cast<float>(i), 700 + 50.f * static_cast<float>(i)});
    FrameLoop::RunFrame();
  }
  // Checked before the release, because the drag states end with it. The pointer has gone 30 px
  // sideways and 300 px up by now.
  EXPECT_FALSE(nested->routeToParent);
  EXPECT_TRUE(nested->IsDragging());
  EXPECT_FALSE(snap->IsDragging());
  Inject(InputEvent::Type::PointerUp, {570, 1000});
  FrameLoop::RunFrame();
  Settle();
  // A loose bound: what matters is that the rows moved with the 300 px drag, not how far exactly.
  EXPECT_GT(listContent->rect.anchoredPosition.y, 100);
  EXPECT_EQ(snap->currentElement(), 0);
  EXPECT_NEAR(PageX(0), 540, 0.01f);
}

}  // namespace
