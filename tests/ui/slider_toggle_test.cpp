/*
 * Drives a switch the way a finger would and checks what it tells its listeners. The fixture
 * builds one switch and logs its two value events in separate lists, so a test can count writes as
 * well as read the final state. Setting the state in code raises the same events, so tests that do
 * this first clear the lists before the part they measure. Further tests cover the triggers that
 * copy a toggle's state into animator parameters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_support.h"
#include "ui/slider_toggle.h"
#include "ui/slider_toggle_animation_trigger.h"
#include "ui/toggle_animation_trigger.h"

using engine::FrameLoop;
using engine::Vector2;
using Mode = SliderToggle::Mode;
using Direction = SliderToggle::Direction;

namespace {

// The switch is 240 × 120 at the centre of a 1080 × 1920 screen: its pivot
// sits at (540, 960) in screen pixels.
constexpr Vector2 CENTRE{540, 960};

class SliderToggleTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    node = Box("Switch", nullptr, {0, 0}, {240, 120});
    node->AddComponent<engine::Image>();
    toggle = node->AddComponent<SliderToggle>();
    toggle->OnValueChanged.Add([this](bool v) { values.push_back(v); });
    toggle->OnValueChangedEvent.Add([this](bool v) { authored.push_back(v); });
    FrameLoop::RunFrame();
  }

  // Press at `from`, move, release at `to`.
  void Gesture(Vector2 from, Vector2 to) {
    if (from == to) {
      Tap(from);
    } else {
      DragFrames(from, to, 3);
    }
  }

  engine::Node* node = nullptr;
  SliderToggle* toggle = nullptr;
  // Every value raised, in order and with repeats, one list for each event. Looking at the state
  // alone would miss a write that leaves it unchanged.
  std::vector<bool> values, authored;
};

// Each row sets mode, direction and start state afresh, so rows do not depend on each other. In
// Both mode without inversion, left or down means on and right or up means off; a slide is judged
// by its direction, a tap by the half it lands on.
TEST_F(SliderToggleTest, GesturesDecideAtTheRelease) {
  struct Case {
    const char* what;
    Mode mode;
    Direction direction;
    bool invert;
    bool startOn;
    Vector2 from, to;
    int writes;  // 0: nothing happens
    bool result;
  };
  const Vector2 left = CENTRE + Vector2{-60, 0}, right = CENTRE + Vector2{60, 0};
  const Vector2 below = CENTRE + Vector2{0, -30}, above = CENTRE + Vector2{0, 30};
  // In several rows the two readings of a gesture disagree. The move of exactly 20 goes from x =
  // 600 to 580: a slide left would turn the switch on, a tap on the right half turns it off, and
  // off is expected. The button-only slide ends at 560, right of the pivot, yet turns on because
  // it began at 480.
  const Case cases[] = {
      {"slide 30 left turns on", Mode::Both, Direction::Horizontal, false, false, right, right + Vector2{-30, 0}, 1, true},
      {"slide 30 right turns off", Mode::Both, Direction::Horizontal, false, true, left, left + Vector2{30, 0}, 1, false},
      {"tap on the right half turns off", Mode::Both, Direction::Horizontal, false, true, right, right, 1, false},
      {"tap on the left half turns on", Mode::Both, Direction::Horizontal, false, false, left, left, 1, true},
      {"a small move is a tap", Mode::Both, Direction::Horizontal, false, false, left, left + Vector2{15, 0}, 1, true},
      {"exactly 20 is still a tap", Mode::Both, Direction::Horizontal, false, true, right, right + Vector2{-20, 0}, 1, false},
      {"inverted slide left turns off", Mode::Both, Direction::Horizontal, true, true, right, right + Vector2{-30, 0}, 1, false},
      {"inverted tap on the right turns on", Mode::Both, Direction::Horizontal, true, false, right, right, 1, true},
      {"slider only: a tap changes nothing", Mode::Slider, Direction::Horizontal, false, false, left, left, 0, false},
      {"slider only: a slide counts", Mode::Slider, Direction::Horizontal, false, false, right, right + Vector2{-40, 0}, 1, true},
      {"button only: a slide is a press by its start", Mode::Button, Direction::Horizontal, false, false, left, left + Vector2{80, 0}, 1, true},
      {"single button flips", Mode::SingleButton, Direction::Horizontal, false, true, right, right, 1, false},
      {"single button flips wherever the finger lifts", Mode::SingleButton, Direction::Horizontal, false, false, left, left + Vector2{300, -400}, 1, true},
      {"vertical: slide down turns on", Mode::Both, Direction::Vertical, false, false, above, above + Vector2{0, -30}, 1, true},
      {"vertical: tap on the upper half turns off", Mode::Both, Direction::Vertical, false, true, above, above, 1, false},
      {"vertical: sideways slides are taps", Mode::Both, Direction::Vertical, false, true, below, below + Vector2{60, 0}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toggle->mode = c.mode;
    toggle->direction = c.direction;
    toggle->invertDirection = c.invert;
    toggle->SetIsOn(c.startOn);
    // SetIsOn has just logged its own value, which must not count as a write of the gesture.
    values.clear();
    authored.clear();
    Gesture(c.from, c.to);
    EXPECT_FALSE(toggle->inputDown);
    // The count matters where the result equals the start: the sideways slide begins and ends on,
    // and only its one write shows that it was taken as a tap.
    EXPECT_EQ(static_cast<int>(values.size()), c.writes);
    EXPECT_EQ(values, authored);
    EXPECT_EQ(toggle->isOn(), c.writes ? c.result : c.startOn);
  }
}

TEST_F(SliderToggleTest, WritingTheSameValueRaisesBothEventsAgain) {
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_EQ(values, (std::vector<bool>{true, true}));
  EXPECT_EQ(authored, (std::vector<bool>{true, true}));
  EXPECT_EQ(toggle->DebugText(), "on");
  toggle->SetIsInteractable(false);
  EXPECT_EQ(toggle->DebugText(), "on, not interactable");
}

TEST_F(SliderToggleTest, NotInteractableIgnoresPressesAndCancelsOneInProgress) {
  std::vector<bool> interactable;
  toggle->OnSetInteractable.Add([&](bool v) { interactable.push_back(v); });
  toggle->SetIsOn(false);
  values.clear();

  toggle->SetIsInteractable(false);
  Tap(CENTRE + Vector2{-60, 0});
  EXPECT_TRUE(values.empty());

  toggle->SetIsInteractable(true);
  Inject(engine::InputEvent::Type::PointerDown, CENTRE + Vector2{-60, 0});
  FrameLoop::RunFrame();
  EXPECT_TRUE(toggle->inputDown);
  // The press is cancelled within this call, as no frame runs before the check, and the later
  // release finds nothing to finish.
  toggle->SetIsInteractable(false);
  EXPECT_FALSE(toggle->inputDown);
  Inject(engine::InputEvent::Type::PointerUp, CENTRE + Vector2{-60, 0});
  FrameLoop::RunFrame();
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(interactable, (std::vector<bool>{false, true, false}));
}

TEST_F(SliderToggleTest, DisablingDropsAPressInProgress) {
  toggle->SetIsOn(false);
  values.clear();
  Inject(engine::InputEvent::Type::PointerDown, CENTRE + Vector2{-60, 0});
  FrameLoop::RunFrame();
  // Off and on again with no frame between, so the press must be dropped by the switching itself,
  // not by a later update.
  toggle->SetEnabled(false);
  toggle->SetEnabled(true);
  Inject(engine::InputEvent::Type::PointerUp, CENTRE + Vector2{-60, 0});
  FrameLoop::RunFrame();
  EXPECT_TRUE(values.empty());
}

TEST_F(SliderToggleTest, TheAnimationTriggerForwardsStateAndInteractability) {
  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert ? "inverted" : "plain");
    engine::Node* drawn = Box(invert ? "Inverted" : "Plain", nullptr, {0, 400}, {240, 120});
    auto* animator = drawn->AddComponent<engine::Animator>();
    auto* knob = drawn->AddComponent<SliderToggle>();
    // The node is inactive while the trigger is added, so that invertAnimation is set before the
    // trigger is first enabled and copies the state to the animator.
    drawn->SetActive(false);
    auto* trigger = drawn->AddComponent<SliderToggleAnimationTrigger>();
    trigger->invertAnimation = invert;
    drawn->SetActive(true);
    // Enabled: both parameters follow the switch as it is (on, interactable).
    EXPECT_EQ(animator->GetBool("On"), !invert);
    EXPECT_TRUE(animator->GetBool("Interactable"));
    knob->SetIsOn(false);
    EXPECT_EQ(animator->GetBool("On"), invert);
    knob->SetIsInteractable(false);
    EXPECT_FALSE(animator->GetBool("Interactable"));
    // A write from code still goes through while the switch is not interactable; only presses are
    // blocked.
    knob->SetIsOn(true);
    EXPECT_EQ(animator->GetBool("On"), !invert);
  }
}

TEST_F(SliderToggleTest, AuthoringEditsAreReplayedToTheDrawing) {
  std::vector<bool> interactable;
  toggle->OnSetInteractable.Add([&](bool v) { interactable.push_back(v); });
  // A new switch starts on and interactable. OnValidate repeats both to the listeners, and the
  // single entry in values shows that SetUp's frame raised nothing.
  toggle->OnValidate();
  EXPECT_EQ(values, std::vector<bool>{true});
  EXPECT_EQ(interactable, std::vector<bool>{true});
}

TEST_F(SliderToggleTest, TheEngineToggleTriggerForwardsItsValue) {
  engine::Node* n = Box("Check", nullptr, {0, -400}, {120, 120});
  auto* animator = n->AddComponent<engine::Animator>();
  auto* check = n->AddComponent<engine::Toggle>();
  // Set before the trigger is added, so the first check needs the trigger to read the present
  // value without waiting for an event.
  check->SetIsOn(true);
  n->AddComponent<ToggleAnimationTrigger>();
  EXPECT_TRUE(animator->GetBool("On"));
  check->SetIsOn(false);
  EXPECT_FALSE(animator->GetBool("On"));
  n->SetActive(false);
  // Raises no event and happens while the node is inactive, so only enabling the trigger again can
  // carry the value over.
  check->SetIsOnWithoutNotify(true);
  n->SetActive(true);  // enabled again: shows the toggle's value
  EXPECT_TRUE(animator->GetBool("On"));
}

}  // namespace
