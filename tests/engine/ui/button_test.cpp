/*
 * Drives buttons and toggles with injected pointer events, then checks click counts, tint, scale
 * and toggle state. Frames have to run after an event before its effect can be read, and fades
 * need a stretch longer than their duration. Boxes are placed by offset from the canvas centre,
 * pointers by screen position.
 */
#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    buttonNode = Box("Button", nullptr, {0, 0}, {300, 150});
    image = buttonNode->AddComponent<Image>();
    button = buttonNode->AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
  }
  // Screen position of a box at offset {0, 0}; y grows upwards, so offset {0, -400} lies at y =
  // 560.
  static Vector2 Centre() { return {540, 960}; }
  Node* buttonNode = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenInteractableAndReleasedOnIt) {
  struct Case {
    const char* what;
    bool interactable, groupInteractable;
    Vector2 release;
    int clicks;
  } cases[] = {
      {"tap", true, true, Centre(), 1},
      {"not interactable", false, true, Centre(), 0},
      {"group not interactable", true, false, Centre(), 0},
      {"released elsewhere", true, true, {540, 1500}, 0},
  };
  // The group sits on the canvas, the button's parent, so switching it off blocks a button that is
  // itself interactable.
  auto* group = canvasNode->AddComponent<FadeGroup>();
  for (auto& c : cases) {
    clicks = 0;
    button->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    Inject(InputEvent::Type::PointerDown, Centre());
    FrameLoop::RunFrame();
    // The button spans y 885 to 1035, so a release at y = 1500 is off it although the press was on
    // it.
    Inject(InputEvent::Type::PointerUp, c.release);
    FrameLoop::RunFrame();
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(ButtonTest, TintFollowsPressedAndDisabledStates) {
  button->colors.fadeDuration = 0.1f;
  FrameLoop::RunFrame();
  EXPECT_EQ(image->CrossFadeTint(), button->colors.normalColor);
  Inject(InputEvent::Type::PointerDown, Centre());
  FrameLoop::RunFrame();
  EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
  // The state changes on the frame of the press, but the tint takes the 0.1 s fade to arrive, so
  // 0.2 s are run before comparing.
  FrameLoop::RunSeconds(0.2f);
  EXPECT_EQ(image->CrossFadeTint(), button->colors.pressedColor);
  Inject(InputEvent::Type::PointerUp, Centre());
  FrameLoop::RunSeconds(0.2f);
  EXPECT_EQ(image->CrossFadeTint(), button->colors.highlightedColor) << "the mouse still hovers";
  button->interactable = false;
  FrameLoop::RunSeconds(0.2f);
  EXPECT_EQ(image->CrossFadeTint(), button->colors.disabledColor);
  EXPECT_EQ(image->color, Color::White()) << "the transition never touches the colour itself";
}

TEST_F(ButtonTest, ScaleOnPressShrinksAndComesBack) {
  button->scaleOnPress = true;
  Inject(InputEvent::Type::PointerDown, Centre());
  FrameLoop::RunSeconds(0.2f);
  EXPECT_NEAR(buttonNode->rect.scale.x, 0.97f, 1e-4);
  Inject(InputEvent::Type::PointerUp, Centre());
  FrameLoop::RunSeconds(0.2f);
  EXPECT_NEAR(buttonNode->rect.scale.x, 1.f, 1e-4);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AButtonInAScrolledListDoesNotClick) {
  Node* view = Box("View", nullptr, {0, 0}, {1000, 1000});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollView>();
  Node* content = Box("Content", view, {0, 0}, {1000, 3000});
  scroll->content = content;
  buttonNode->SetParent(content);
  // The button rides along with the content, so the release point alone does not settle the
  // outcome: the press turning into a scroll costs the click. Content 3000 tall in a view of 1000
  // has room to move.
  DragFrames(Centre(), Centre() + Vector2{0, 200}, 4);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(content->rect.anchoredPosition.y, 100.f);
}

TEST_F(ButtonTest, TogglesFlipAndGroupsKeepOneOn) {
  Node* groupNode = Box("Group", nullptr, {0, -400}, {600, 200});
  auto* group = groupNode->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::vector<bool>> changes(3);
  for (int i = 0; i < 3; ++i) {
    Node* n = Box("T" + std::to_string(i), groupNode, {-200.f + 200.f * i, 0}, {150, 150});
    n->AddComponent<Image>();
    Node* check = Box("Check", n, {0, 0}, {50, 50});
    auto* t = n->AddComponent<Toggle>();
    t->graphic = check->AddComponent<Image>();
    t->SetGroup(group);
    // Added after SetGroup, so nothing that joining the group causes is recorded. i is captured by
    // value because the loop variable is gone when the callback runs.
    t->onValueChanged.Add([&changes, i](bool on) { changes[i].push_back(on); });
    toggles.push_back(t);
  }
  auto at = [](int i) { return Vector2{540 - 200.f + 200.f * i, 960 - 400}; };
  Tap(at(0));
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[0]->graphic->enabled());
  EXPECT_FALSE(toggles[1]->graphic->enabled());
  Tap(at(2));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  Tap(at(2));
  EXPECT_TRUE(toggles[2]->isOn()) << "without allowSwitchOff the last one stays on";
  EXPECT_EQ(changes[0], (std::vector<bool>{true, false}));
  EXPECT_EQ(changes[2], (std::vector<bool>{true}));
  // Only toggle 1's own callback is checked for silence. The group still keeps one on, so toggle 2
  // goes off; its list was compared before this call.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes[1].empty());
  EXPECT_FALSE(toggles[2]->isOn());
}

}  // namespace
}  // namespace engine::testing
