/*
 * Drives a root with named screens under it through switches, hides and interruptions, and reads
 * the result from each screen's active flag, fade alpha and input flags. A switch starts its fades
 * inside the call itself, and each frame run afterwards advances them by one step, so the tests
 * sample alphas frame by frame or settle until the fades are over. The fixture keeps the current
 * root node, and its helpers look screens up under that node by name, so a root must be built
 * before they are used. The last test hangs a tab element on a screen and follows its colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"
#include "ui/canvas_transition_tab_element.h"

using engine::FrameLoop;
using engine::Node;

namespace {

// The two values give the fade its length in steps: 0.15 s at 1/60 s a frame is nine steps of 1/9
// alpha. The expected alphas below are multiples of STEP / FADE.
constexpr float STEP = 1.0f / 60.0f;
constexpr float FADE = 0.15f;

class CanvasTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override { FrameLoop::InitForTests(); }
  void TearDown() override { FrameLoop::InitForTests(); }

  // A root with screens A, B, C under it; the root component is added last,
  // as authoring does, so it finds its screens among its children.
  CanvasTransitionRoot* BuildRoot(bool deactivateOnSwitch = true, std::vector<std::string> names = {"A", "B", "C"}) {
    // Tests that build their own tree assign rootNode as well, because the lookup helpers start
    // from it.
    rootNode = Node::Create("Screens");
    for (auto& name : names) {
      Node* n = Node::Create(name, rootNode);
      n->AddComponent<engine::FadeGroup>();
      n->AddComponent<CanvasTransitionAnimator>();
    }
    // Built without arguments, the root takes its first child as the initial screen. The other
    // form has to name the screen in order to reach the flag after it, so `names` must not be
    // empty there.
    if (deactivateOnSwitch) return rootNode->AddComponent<CanvasTransitionRoot>();
    return rootNode->AddComponent<CanvasTransitionRoot>(names.front(), false);
  }

  // Neither lookup is checked for null, so the name must be that of an existing child carrying an
  // animator.
  CanvasTransitionAnimator* Screen(const std::string& name) const {
    return rootNode->FindChild(name)->GetComponent<CanvasTransitionAnimator>();
  }
  float Alpha(const std::string& name) const { return Screen(name)->Group()->alpha; }
  bool Active(const std::string& name) const { return rootNode->FindChild(name)->activeSelf(); }
  // Both flags must be on for true, so a false result only says that at least one of them is off.
  bool Interactable(const std::string& name) const {
    auto* g = Screen(name)->Group();
    return g->interactable && g->blocksRaycasts;
  }
  // Half a second is more than three times the fade, which leaves room for the extra frame that
  // deactivates a faded screen.
  void Settle() { FrameLoop::RunSeconds(0.5f); }

  Node* rootNode = nullptr;
};

TEST_F(CanvasTransitionTest, CreationFindsTheScreensInChildOrderAndShowsTheFirst) {
  auto* root = BuildRoot();
  ASSERT_EQ(root->screens.size(), 3u);
  EXPECT_EQ(root->screens[0]->node()->name(), "A");
  EXPECT_EQ(root->screens[2]->node()->name(), "C");
  EXPECT_EQ(root->initialScreen, "A");
  for (auto& s : root->screens) EXPECT_EQ(s->RootParent(), root);
  Settle();
  EXPECT_TRUE(Active("A"));
  EXPECT_EQ(Alpha("A"), 1.0f);
  EXPECT_TRUE(Interactable("A"));
  EXPECT_FALSE(Active("B"));
  EXPECT_FALSE(Active("C"));
}

// The tree is put together under an inactive node, so one SetActive call brings the screens and
// the root up together. "B" is asked for because it is not the first child: falling back to the
// default choice would show A and fail.
TEST_F(CanvasTransitionTest, ARootActivatedTogetherWithItsScreensShowsOnlyItsInitialScreen) {
  rootNode = Node::Create("Screens");
  rootNode->SetActive(false);
  for (const char* name : {"A", "B", "C"}) Node::Create(name, rootNode)->AddComponent<CanvasTransitionAnimator>();
  auto* root = rootNode->AddComponent<CanvasTransitionRoot>("B");
  rootNode->SetActive(true);
  EXPECT_EQ(root->screens.size(), 3u);
  Settle();
  EXPECT_FALSE(Active("A"));
  EXPECT_TRUE(Active("B"));
  EXPECT_EQ(Alpha("B"), 1.0f);
  EXPECT_TRUE(Interactable("B"));
  EXPECT_FALSE(Active("C"));
}

// An explicit empty name is not the same as no argument, which picks the first child. The screen
// is still collected and given its root, and its node stays active.
TEST_F(CanvasTransitionTest, AnEmptyInitialScreenShowsNoneAtCreation) {
  rootNode = Node::Create("Screens");
  Node* a = Node::Create("A", rootNode);
  a->AddComponent<CanvasTransitionAnimator>();  // adds its own fade group
  auto* root = rootNode->AddComponent<CanvasTransitionRoot>(std::string{});
  Settle();
  EXPECT_EQ(root->screens.size(), 1u);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_NE(a->GetComponent<engine::FadeGroup>(), nullptr);
  EXPECT_EQ(root->screens[0]->RootParent(), root);
}

TEST_F(CanvasTransitionTest, SwitchingFadesTheNewScreenInLinearlyAndTheOldOneOutThenDeactivatesIt) {
  auto* root = BuildRoot();
  Settle();
  root->ShowScreen("B");
  // The first step runs at once with this frame's time; the old screen is inert at once.
  EXPECT_TRUE(Active("B"));
  EXPECT_FALSE(Interactable("A"));
  EXPECT_TRUE(Interactable("B"));
  // These first samples are taken before any frame has run, so with the eight frames below there
  // are nine, one for each step of the fade.
  std::vector<float> inAlphas{Alpha("B")}, outAlphas{Alpha("A")};
  for (int i = 0; i < 8; ++i) {
    FrameLoop::RunFrame();
    inAlphas.push_back(Alpha("B"));
    outAlphas.push_back(Alpha("A"));
  }
  for (size_t i = 0; i < inAlphas.size(); ++i) {
    // Sample 0 expects 1/9, about 0.111, and sample 8 expects 9/9. The cap keeps rounding from
    // pushing the last value above 1.
    const float expected = std::min(1.0f, (i + 1) * STEP / FADE);
    EXPECT_NEAR(inAlphas[i], expected, 1e-4) << i;
    EXPECT_NEAR(outAlphas[i], 1 - expected, 1e-4) << i;
  }
  // Compared exactly, unlike the samples above: the fade has to land on 1 and not merely close to
  // it.
  EXPECT_EQ(inAlphas.back(), 1.0f);
  EXPECT_TRUE(Active("A"));  // deactivated one frame after its last step
  FrameLoop::RunFrame();
  EXPECT_FALSE(Active("A"));
  EXPECT_TRUE(Active("B"));
}

// A failed lookup by name puts the requested name in the warning, while the calls that pass an
// animator report the root node's own name, "Screens".
TEST_F(CanvasTransitionTest, AnUnknownNameOrAForeignScreenWarnsAndChangesNothing) {
  auto* root = BuildRoot();
  Settle();
  Node* stranger = Node::Create("Stranger");
  auto* foreign = stranger->AddComponent<CanvasTransitionAnimator>();
  // Capturing starts after the setup, so the count of three covers just the three calls below.
  engine::Log::Capture capture;
  root->ShowScreen("Nowhere");
  root->ShowScreen(foreign);
  // The cast makes this the overload that takes an animator, not a name.
  root->ShowScreen(static_cast<CanvasTransitionAnimator*>(nullptr));
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.Lines()[0].text, "Screen not found: Nowhere");
  EXPECT_EQ(capture.Lines()[0].context, rootNode->DebugName());
  EXPECT_EQ(capture.Lines()[1].text, "Screen not found: Screens");
  EXPECT_EQ(capture.Lines()[2].text, "Screen not found: Screens");
  Settle();
  EXPECT_TRUE(Active("A"));
  EXPECT_EQ(Alpha("A"), 1.0f);
  EXPECT_FALSE(Active("B"));
}

TEST_F(CanvasTransitionTest, ShowingTheShownScreenKeepsItShownAndHidesTheOthersAgain) {
  auto* root = BuildRoot();
  Settle();
  Screen("B")->node()->SetActive(true);  // something left B on
  Settle();
  ASSERT_TRUE(Active("B"));
  root->ShowScreen("A");
  // Twenty frames outlast the nine-step fade. Checking A from before the first of them catches a
  // restart from zero, which the final state alone would not show.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Alpha("A"), 1.0f) << "frame " << i;
    FrameLoop::RunFrame();
  }
  EXPECT_FALSE(Active("B"));
}

// Deactivation is off here, so A remains active after the switch and its alpha can be set by hand.
TEST_F(CanvasTransitionTest, AnInterruptedFadeShowsAgainFromZero) {
  auto* root = BuildRoot(false);
  Settle();
  root->ShowScreen("B");
  Settle();
  Screen("A")->Group()->alpha = 0.4f;  // left there by an interrupted fade
  root->ShowScreen("A");
  // One step from zero gives about 0.111. Continuing from the leftover value would give more than
  // 0.4.
  EXPECT_NEAR(Alpha("A"), STEP / FADE, 1e-4);
}

TEST_F(CanvasTransitionTest, SwitchingBackWhileAFadeRunsEndsOnTheScreenAskedForLast) {
  auto* root = BuildRoot();
  Settle();
  root->ShowScreen("B");
  // With the step taken inside ShowScreen this makes four: A is at 5/9 and B at 4/9 when the
  // switch back comes.
  FrameLoop::RunFrames(3);
  root->ShowScreen("A");  // A is still fading out, B still fading in
  // The newer routines write the alpha from their first step on: A fades in
  // from 0 again, B fades out from the full value.
  EXPECT_NEAR(Alpha("A"), STEP / FADE, 1e-4);
  EXPECT_NEAR(Alpha("B"), 1 - STEP / FADE, 1e-4);
  EXPECT_FALSE(Interactable("B"));
  FrameLoop::RunFrames(2);
  // The step inside the call plus two frames make three, so A is at 3/9 and B at 6/9.
  EXPECT_NEAR(Alpha("A"), 3 * STEP / FADE, 1e-4);
  EXPECT_NEAR(Alpha("B"), 1 - 3 * STEP / FADE, 1e-4);
  Settle();
  EXPECT_TRUE(Active("A"));
  EXPECT_EQ(Alpha("A"), 1.0f);
  EXPECT_TRUE(Interactable("A"));
  EXPECT_FALSE(Active("B"));
  EXPECT_FALSE(Active("C"));
}

// B is both the first and the last name, so its final fade-in has to win over its own earlier one
// and over the hides started in between.
TEST_F(CanvasTransitionTest, ManySwitchesInOneFrameEndOnTheLast) {
  auto* root = BuildRoot();
  Settle();
  for (const char* name : {"B", "C", "A", "C", "B"}) root->ShowScreen(name);
  Settle();
  EXPECT_FALSE(Active("A"));
  EXPECT_TRUE(Active("B"));
  EXPECT_EQ(Alpha("B"), 1.0f);
  EXPECT_TRUE(Interactable("B"));
  EXPECT_FALSE(Active("C"));
}

// Inert screens are recognised by alpha and input flags here, since the active flag stays on. This
// holds for screens that were never shown as well as for A after the switch.
TEST_F(CanvasTransitionTest, WithoutDeactivationSwitchedAwayScreensStayActiveInvisibleAndInert) {
  auto* root = BuildRoot(false);
  Settle();
  for (const char* name : {"B", "C"}) {
    EXPECT_TRUE(Active(name));
    EXPECT_EQ(Alpha(name), 0.0f);
    EXPECT_FALSE(Interactable(name));
  }
  root->ShowScreen("C");
  Settle();
  EXPECT_TRUE(Active("A"));
  EXPECT_EQ(Alpha("A"), 0.0f);
  EXPECT_FALSE(Interactable("A"));
  EXPECT_EQ(Alpha("C"), 1.0f);
  EXPECT_TRUE(Interactable("C"));
}

TEST_F(CanvasTransitionTest, HideAllFadesEveryScreenOutOrHidesAtOnce) {
  auto* root = BuildRoot();
  Settle();
  root->HideAll();
  EXPECT_TRUE(Active("A"));
  EXPECT_FALSE(Interactable("A"));
  Settle();
  EXPECT_FALSE(Active("A"));

  root->ShowScreen("B");
  Settle();
  // The argument skips the fade, so the checks follow without a frame in between.
  root->HideAll(true);
  EXPECT_FALSE(Active("B"));
  EXPECT_FALSE(Interactable("B"));
}

// The root was built not to deactivate on a switch, yet hiding under an inactive node turns every
// screen off within the call. Active() reads each screen's own flag, so the inactive parent does
// not account for the result.
TEST_F(CanvasTransitionTest, HideAllUnderAnInactiveRootDeactivatesEveryScreenAtOnce) {
  auto* root = BuildRoot(false);
  Settle();
  rootNode->SetActive(false);
  root->HideAll();
  for (const char* name : {"A", "B", "C"}) EXPECT_FALSE(Active(name)) << name;
}

// Calls the screen directly, without going through the root. Repeating a call in the state already
// reached must leave that state alone.
TEST_F(CanvasTransitionTest, ShowAndHideOfOneScreen) {
  BuildRoot();
  Settle();
  auto* b = Screen("B");
  b->Show();
  EXPECT_TRUE(Active("B"));
  Settle();
  EXPECT_EQ(Alpha("B"), 1.0f);
  b->Show();  // shown already: nothing
  EXPECT_EQ(Alpha("B"), 1.0f);

  b->Hide();
  EXPECT_FALSE(Interactable("B"));
  EXPECT_TRUE(b->IsHiding());
  Settle();
  EXPECT_FALSE(Active("B"));
  b->Hide();  // hidden already: nothing
  EXPECT_FALSE(Active("B"));
}

TEST_F(CanvasTransitionTest, ShowRightAfterASwitchAwayInTheSameFrameWins) {
  auto* root = BuildRoot();
  Settle();
  root->ShowScreen("B");  // C, already hidden, runs a hide routine as well
  // Show has to override the hide routine that the switch has just started on C, or C would end up
  // inactive. It leaves B alone, so both screens stay on.
  Screen("C")->Show();
  Settle();
  EXPECT_TRUE(Active("B"));
  EXPECT_TRUE(Active("C"));
  EXPECT_EQ(Alpha("C"), 1.0f);
  EXPECT_TRUE(Interactable("C"));
}

TEST_F(CanvasTransitionTest, ShowWhileFadingOutBringsTheScreenBack) {
  BuildRoot();
  Settle();
  auto* a = Screen("A");
  a->Hide();
  // Four of the nine steps are done by now, so Show meets a fade-out that is still running.
  FrameLoop::RunFrames(3);
  a->Show();
  Settle();
  EXPECT_TRUE(Active("A"));
  EXPECT_EQ(Alpha("A"), 1.0f);
  EXPECT_TRUE(Interactable("A"));
}

TEST_F(CanvasTransitionTest, EnableAndDisableAreAnnouncedEachTime) {
  BuildRoot();
  Settle();
  auto* b = Screen("B");
  int enabled = 0, disabled = 0;
  auto on = b->onEnable.Add([&] { ++enabled; });
  auto off = b->onDisable.Add([&] { ++disabled; });
  b->Show();
  b->HideImmediate();
  b->Show();
  // The handlers write to locals of this test, so they are removed before those go out of scope.
  // The counts are Show, HideImmediate, Show: two enables and one disable, with no frame run.
  b->onEnable.Remove(on);
  b->onDisable.Remove(off);
  EXPECT_EQ(enabled, 2);
  EXPECT_EQ(disabled, 1);
}

TEST_F(CanvasTransitionTest, WithoutAFadeTheSwitchHappensAtOnceAndTheNewScreenIsVisible) {
  for (bool zeroTime : {true, false}) {
    SCOPED_TRACE(zeroTime ? "animationTime 0" : "not a fade");
    // Each pass builds another root, so the loop is started afresh to keep the first pass's
    // screens out of the second.
    FrameLoop::InitForTests();
    auto* root = BuildRoot();
    for (auto& s : root->screens) {
      if (zeroTime) s->animationTime = 0;
      else s->animationType = static_cast<CanvasTransitionAnimator::AnimationType>(1);
    }
    Settle();
    root->ShowScreen("B");
    // No frame runs after the switch, so alpha, input and both active flags must be final when
    // ShowScreen returns.
    EXPECT_EQ(Alpha("B"), 1.0f);
    EXPECT_TRUE(Interactable("B"));
    EXPECT_TRUE(Active("B"));
    EXPECT_FALSE(Active("A"));  // no fade to wait for
  }
}

TEST_F(CanvasTransitionTest, TabElementsLightUpWhileTheirScreenIsShown) {
  auto* root = BuildRoot();
  Settle();
  const engine::Color on{0.12f, 0.42f, 0.4f, 1}, off{0.36f, 0.35f, 0.4f, 1};
  Node* tabNode = Node::Create("TabB");
  auto* icon = tabNode->AddComponent<engine::Image>();
  // The node is off while the tab's fields are filled in, so the tab first becomes active with its
  // screen, colours and graphics already set.
  tabNode->SetActive(false);
  auto* tab = tabNode->AddComponent<CanvasTransitionTabElement>();
  tab->canvasAnimator = Screen("B");
  tab->activeColor = on;
  tab->defaultColor = off;
  tab->targetGraphics = {icon};
  tabNode->SetActive(true);
  EXPECT_EQ(icon->color, off);
  root->ShowScreen("B");
  EXPECT_EQ(icon->color, on);
  root->ShowScreen("A");
  Settle();
  EXPECT_EQ(icon->color, off);

  // Disabled tabs stop listening; a tab without graphics paints nothing.
  tabNode->SetActive(false);
  root->ShowScreen("B");
  EXPECT_EQ(icon->color, off);
  // B is shown at this point, so a tab that still had its icon would paint it in the active colour
  // on activation.
  tab->targetGraphics.clear();
  tabNode->SetActive(true);
  EXPECT_EQ(icon->color, off);
}

}  // namespace
