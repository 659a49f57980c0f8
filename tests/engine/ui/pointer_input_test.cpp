/*
 * Feeds pointer events into the frame loop and checks which handlers hear of them, and in what
 * order. Recorder components append "node.event" to the shared g_log, and Joined turns it into one
 * string to compare, emptying it on the way. Inject queues an event and the next RunFrame delivers
 * it, so a test decides which events fall into the same frame. Later tests read the event data and
 * the PointerInput queries instead of the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tree.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// Shared by all recorders, so the order of entries across nodes is the order of the calls. SetUp
// empties it, since a global outlives a single test.
std::vector<std::string> g_log;

struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
                       IPointerEnterHandler, IPointerExitHandler {
  void OnPointerDown(const PointerEventData&) override { Log("down"); }
  void OnPointerUp(const PointerEventData&) override { Log("up"); }
  void OnPointerClick(const PointerEventData&) override { Log("click"); }
  void OnPointerEnter(const PointerEventData&) override { Log("enter"); }
  void OnPointerExit(const PointerEventData&) override { Log("exit"); }
  void Log(const char* what) { g_log.push_back(node()->name() + "." + what); }
};

struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  bool refuse = false;
  Vector2 lastDelta;
  void OnBeginDrag(const PointerEventData& e) override {
    g_log.push_back(node()->name() + ".begin");
    // Setting used during the begin call turns the drag down; the pointer then goes on as a plain
    // press.
    if (refuse) e.used = true;
  }
  void OnDrag(const PointerEventData& e) override {
    lastDelta = e.delta;
    g_log.push_back(node()->name() + ".drag");
  }
  void OnEndDrag(const PointerEventData&) override { g_log.push_back(node()->name() + ".end"); }
};

// Three cells, A, B and C, 280 wide and centred 300 apart, which leaves gaps of 20. The row has
// neither an Image nor a handler of its own; tests add a drag handler to it to see events climb
// from a cell to its parent.
class PointerInputTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_log.clear();
    row = Box("Row", nullptr, {0, 0}, {900, 300});
    for (int i = 0; i < 3; ++i) {
      Node* n = Box(std::string(1, static_cast<char>('A' + i)), row, {-300.f + 300.f * i, 0}, {280, 280});
      n->AddComponent<Image>();
      n->AddComponent<PressRecorder>();
      cells.push_back(n);
    }
  }
  // Takes an offset from the screen centre, so At(-300), At(0) and At(300) are the centres of A, B
  // and C.
  static Vector2 At(float x) { return {540 + x, 960}; }
  // Empties the log as well, so an expectation covers just the events since the previous call.
  std::string Joined() {
    std::string s;
    for (auto& e : g_log) s += (s.empty() ? "" : " ") + e;
    g_log.clear();
    return s;
  }
  Node* row = nullptr;
  std::vector<Node*> cells;
};

TEST_F(PointerInputTest, PressAndReleaseOnOneTargetClicks) {
  Inject(InputEvent::Type::PointerDown, At(-300));
  FrameLoop::RunFrame();
  EXPECT_EQ(Joined(), "A.enter A.down");
  EXPECT_TRUE(PointerInput::PrimaryPointerDownThisFrame());
  EXPECT_TRUE(PointerInput::IsPointerDown());
  FrameLoop::RunFrame();
  EXPECT_FALSE(PointerInput::PrimaryPointerDownThisFrame()) << "only in the frame of the press";
  // Five units from the press is still the same cell and too short for a drag, so the click
  // stands.
  Inject(InputEvent::Type::PointerUp, At(-295));
  FrameLoop::RunFrame();
  EXPECT_EQ(Joined(), "A.up A.click") << "the mouse keeps hovering after the release";
  EXPECT_TRUE(PointerInput::PrimaryPointerUpThisFrame());
  EXPECT_FALSE(PointerInput::IsPointerDown());
  EXPECT_EQ(PointerInput::PrimaryPointerPosition(), At(-295));
}

TEST_F(PointerInputTest, PressDragReleaseAcrossTargetsWithoutDragHandler) {
  // One step carries the pointer from A straight to B. The hover moves on to B, while the press
  // stays with A until the release.
  DragFrames(At(-300), At(0), 1);
  EXPECT_EQ(Joined(), "A.enter A.down A.exit B.enter A.up") << "release goes to the press target; no click elsewhere";
}

TEST_F(PointerInputTest, DragHandlerAboveTakesTheDragAndCancelsTheClick) {
  auto* drag = row->AddComponent<DragRecorder>();
  Inject(InputEvent::Type::PointerDown, At(-300));
  FrameLoop::RunFrame();
  // Half the threshold, taken from the input code itself, so the test holds if the threshold is
  // changed.
  Inject(InputEvent::Type::PointerMove, At(-300 + PointerInput::DragThreshold() * 0.5f));
  FrameLoop::RunFrame();
  EXPECT_EQ(Joined(), "A.enter A.down") << "no drag before the threshold";
  Inject(InputEvent::Type::PointerMove, At(0));
  FrameLoop::RunFrame();
  Inject(InputEvent::Type::PointerMove, At(300));
  FrameLoop::RunFrame();
  Inject(InputEvent::Type::PointerUp, At(300));
  FrameLoop::RunFrame();
  // The move to B starts the drag on the row: A gets its up at that moment rather than at the
  // release, and no click follows. The drag step comes in the same frame as the begin.
  EXPECT_EQ(Joined(), "A.exit B.enter Row.begin A.up Row.drag B.exit C.enter Row.drag Row.end");
  EXPECT_EQ(drag->lastDelta, Vector2(300, 0));
}

TEST_F(PointerInputTest, RefusedDragLeavesThePressAlone) {
  row->AddComponent<DragRecorder>()->refuse = true;
  // A reaches from -440 to -160, so the pointer is still over it at -200 and the release can
  // click.
  DragFrames(At(-300), At(-200), 1);
  EXPECT_EQ(Joined(), "A.enter A.down Row.begin A.up A.click");
}

TEST_F(PointerInputTest, FingersLeaveAtReleaseAndAreTrackedById) {
  Inject(InputEvent::Type::PointerDown, At(-300), 1);
  Inject(InputEvent::Type::PointerDown, At(300), 2);
  FrameLoop::RunFrame();
  EXPECT_EQ(Joined(), "A.enter A.down C.enter C.down");
  EXPECT_EQ(PointerInput::PressedCount(), 2);
  // With two fingers down the primary query stays false; asking by id finds the press.
  EXPECT_FALSE(PointerInput::PrimaryPointerDownThisFrame());
  EXPECT_TRUE(PointerInput::PointerDownThisFrame(2));
  Inject(InputEvent::Type::PointerUp, At(300), 2);
  FrameLoop::RunFrame();
  // Unlike the mouse, a lifted finger no longer hovers, so an exit follows the click.
  EXPECT_EQ(Joined(), "C.up C.click C.exit");
  Inject(InputEvent::Type::PointerUp, At(-300), 1);
  FrameLoop::RunFrame();
  EXPECT_EQ(Joined(), "A.up A.click A.exit");
}

TEST_F(PointerInputTest, HoverWithoutPressEntersAndExits) {
  Inject(InputEvent::Type::PointerMove, At(-300));
  FrameLoop::RunFrame();
  Inject(InputEvent::Type::PointerMove, At(300));
  FrameLoop::RunFrame();
  // Far beyond the row, so C is left and nothing is entered.
  Inject(InputEvent::Type::PointerMove, At(2000));
  FrameLoop::RunFrame();
  EXPECT_EQ(Joined(), "A.enter A.exit C.enter C.exit");
}

TEST_F(PointerInputTest, PressBubblesToTheNearestHandlerAndDoubleClicksCount) {
  Node* label = Box("Label", cells[1], {0, 0}, {100, 50});
  label->AddComponent<Image>();
  Tap(At(0));
  // The label has an Image but no handler, so it takes the hit and the press climbs to its parent.
  EXPECT_EQ(Joined(), "B.enter B.down B.up B.click") << "the hit is the label; B above it handles";
  EXPECT_EQ(UiTree::Raycast(At(0)).node, label);
  Tap(At(0));
  EXPECT_EQ(PointerInput::Data(0)->clickCount, 2);
  // Half a second is too long a pause for a further click to join the series, so the count starts
  // again at 1.
  FrameLoop::RunSeconds(0.5f);
  Tap(At(0));
  EXPECT_EQ(PointerInput::Data(0)->clickCount, 1);
}

TEST_F(PointerInputTest, DestroyingTheTargetMidPressIsSafe) {
  Inject(InputEvent::Type::PointerDown, At(-300));
  FrameLoop::RunFrame();
  Node::Destroy(cells[0]);
  FrameLoop::RunFrame();
  Inject(InputEvent::Type::PointerUp, At(-300));
  FrameLoop::RunFrame();
  // The destroyed cell gets no up, click or exit, yet the release still clears the pressed state.
  EXPECT_EQ(Joined(), "A.enter A.down");
  EXPECT_FALSE(PointerInput::IsPointerDown());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

struct FlickReader : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  // Starts at a value neither check expects, so a missing end call cannot pass for a delta of
  // zero.
  Vector2 endDelta{-1, -1};
  int drags = 0;
  void OnBeginDrag(const PointerEventData&) override {}
  void OnDrag(const PointerEventData&) override { ++drags; }
  void OnEndDrag(const PointerEventData& e) override { endDelta = e.delta; }
};

TEST_F(PointerInputTest, TheReleaseCarriesTheLastMoveOnlyWhenItIsFresh) {
  auto* reader = row->AddComponent<FlickReader>();
  // Two steps of 100 units each. The first one both begins the drag and counts as a drag step,
  // which makes two in all.
  DragFrames(At(-300), At(-100), 2);
  EXPECT_EQ(reader->endDelta, Vector2(100, 0)) << "lifted right after moving: a flick";
  EXPECT_EQ(reader->drags, 2) << "the release itself is no extra drag step";
  Inject(InputEvent::Type::PointerDown, At(-300));
  FrameLoop::RunFrame();
  Inject(InputEvent::Type::PointerMove, At(-100));
  // The move is delivered in the first of these frames; the other four pass without motion, so the
  // delta is stale by the release.
  FrameLoop::RunFrames(5);
  Inject(InputEvent::Type::PointerUp, At(-100));
  FrameLoop::RunFrame();
  EXPECT_EQ(reader->endDelta, Vector2(0, 0)) << "held still before lifting: no flick";
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Asks the global query from inside the handler, so the press state must be updated before
// handlers are called.
struct DownQuery : engine::Component, engine::IPointerDownHandler {
  bool sawDownThisFrame = false;
  void OnPointerDown(const engine::PointerEventData&) override {
    sawDownThisFrame = engine::PointerInput::PrimaryPointerDownThisFrame();
  }
};

TEST_F(PointerInputTest, PressHandlersAlreadySeeThePressOfThisFrame) {
  // This cell already carries a PressRecorder, so the press has to reach both handlers on the
  // node.
  auto* query = cells[1]->AddComponent<DownQuery>();
  Inject(InputEvent::Type::PointerDown, At(0));
  FrameLoop::RunFrame();
  EXPECT_TRUE(query->sawDownThisFrame);
}

}  // namespace
}  // namespace engine::testing
