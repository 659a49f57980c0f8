/*
 * Opens popups from templates built in code and follows the game state as they open and close. A
 * pausing popup remembers the state it finds, sets Paused, and writes the remembered state back on
 * Close, before its close handlers run. The node itself goes later, at the next frame or after a
 * closing motion, so tests hold it through a Ref and see that turn null. Game state is shared by
 * all tests, so the fixture sets it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "ui/close_button_popup_screen.h"
#include "ui/popup_screen.h"
#include "ui/popup_transition.h"

using engine::FrameLoop;
using engine::Node;
using engine::Ref;

namespace {

class PopupScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    GameManager::SetGameState(GameState::Playing);
  }
  void TearDown() override {
    FrameLoop::InitForTests();
    GameManager::SetGameState(GameState::NoGame);
  }

  // The flag is captured by value because the template runs the lambda after this function has
  // returned.
  static engine::Template<PopupScreen> PlainTemplate(bool pauseGame = true) {
    return engine::Template<PopupScreen>([pauseGame](Node* parent) {
      Node* n = Node::Create("Popup", parent);
      return n->AddComponent<PopupScreen>(pauseGame);
    });
  }
};

TEST_F(PopupScreenTest, APopupPausesWhileOpenAndRestoresTheStateItFound) {
  PopupScreen* popup = PopupScreen::Instantiate(PlainTemplate());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->node()->parent(), engine::SceneManager::SceneRoot());  // top level
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  EXPECT_EQ(popup->gameStateOnShow, GameState::Playing);

  // Starts as a value the handler should not see, so Playing can only have been written by the
  // handler. That proves the state is restored before the close is announced.
  GameState stateWhenAnnounced = GameState::NoGame;
  int closes = 0;
  popup->onClose.Add([&] {
    ++closes;
    stateWhenAnnounced = GameManager::GameState();
  });
  Ref<Node> node = popup->node();
  popup->Close();
  // Still valid here, since the popup exists until the next frame. After that frame only the Ref
  // may be asked.
  popup->Close();  // closes once
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(stateWhenAnnounced, GameState::Playing);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  FrameLoop::RunFrame();
  EXPECT_FALSE(node);  // a closed popup no longer exists
}

TEST_F(PopupScreenTest, NestedPopupsRestoreInReverseOrderAndStayPausedOtherwise) {
  struct Case {
    bool closeInnerFirst;
    GameState afterFirst, afterSecond;
  };
  // a remembers Playing and b remembers Paused, and each writes back its own value whatever else
  // is open. Closing b then a gives Paused, Playing; closing a then b gives Playing, Paused.
  for (const Case& c : {Case{true, GameState::Paused, GameState::Playing},
                        Case{false, GameState::Playing, GameState::Paused}}) {
    SCOPED_TRACE(c.closeInnerFirst ? "B then A" : "A then B");
    GameManager::SetGameState(GameState::Playing);
    PopupScreen* a = PopupScreen::Instantiate(PlainTemplate());
    PopupScreen* b = PopupScreen::Instantiate(PlainTemplate());
    EXPECT_EQ(b->gameStateOnShow, GameState::Paused);
    (c.closeInnerFirst ? b : a)->Close();
    EXPECT_EQ(GameManager::GameState(), c.afterFirst);
    (c.closeInnerFirst ? a : b)->Close();
    EXPECT_EQ(GameManager::GameState(), c.afterSecond);
    FrameLoop::RunFrame();
  }
}

TEST_F(PopupScreenTest, EveryWriteIsAnnouncedEvenWhenTheStateStaysTheSame) {
  std::vector<GameState> seen;
  auto token = GameManager::onChangeGameState.Add([&](GameState s) { seen.push_back(s); });
  PopupScreen* a = PopupScreen::Instantiate(PlainTemplate());
  PopupScreen* b = PopupScreen::Instantiate(PlainTemplate());
  b->Close();
  a->Close();
  // Removed before `seen` goes out of scope, because TearDown writes the state again and would
  // call the handler.
  GameManager::onChangeGameState.Remove(token);
  // In order: a opens, b opens, b closes back to Paused, a closes back to Playing.
  EXPECT_EQ(seen, (std::vector<GameState>{GameState::Paused, GameState::Paused, GameState::Paused,
                                          GameState::Playing}));
}

TEST_F(PopupScreenTest, APopupThatDoesNotPauseNeitherPausesNorRestores) {
  PopupScreen* popup = PopupScreen::Instantiate(PlainTemplate(false));
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  // Differs from the state at opening, so a popup that restored anyway would bring back Playing
  // and be caught.
  GameManager::SetGameState(GameState::NoGame);  // the menu took over meanwhile
  popup->Close();
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
}

TEST_F(PopupScreenTest, APopupOpenedOutsideAGameRestoresNoGame) {
  GameManager::SetGameState(GameState::NoGame);
  PopupScreen* popup = PopupScreen::Instantiate(PlainTemplate());
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  popup->Close();
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
}

TEST_F(PopupScreenTest, AnInactiveTemplateGivesAnInactiveCopyThatPausesWhenActivated) {
  engine::Template<PopupScreen> hidden([](Node* parent) {
    Node* n = Node::Create("Hidden", parent);
    // Switched off before the component is added, so the popup never becomes active during
    // creation and the game keeps running until the SetActive below.
    n->SetActive(false);
    return n->AddComponent<PopupScreen>();
  });
  PopupScreen* popup = PopupScreen::Instantiate(hidden);
  EXPECT_FALSE(popup->node()->activeSelf());
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  popup->node()->SetActive(true);
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  popup->Close();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

TEST_F(PopupScreenTest, ChainedPopupsCloseTogether) {
  PopupScreen* calendar = PopupScreen::Instantiate(PlainTemplate());
  PopupScreen* endPanel = PopupScreen::Instantiate(PlainTemplate());
  Ref<Node> calendarNode = calendar->node(), endPanelNode = endPanel->node();
  // The end panel first restores Paused, the state it found, and then this handler closes the
  // calendar, which writes Playing. The result relies on restoring before announcing; the other
  // way round Paused would be written last.
  endPanel->onClose.Add([calendar] { calendar->Close(); });
  endPanel->Close();
  EXPECT_TRUE(calendar->IsClosed());
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  FrameLoop::RunFrame();
  EXPECT_FALSE(calendarNode);
  EXPECT_FALSE(endPanelNode);
}

TEST_F(PopupScreenTest, AnEmptyTemplateLogsAndGivesNothing) {
  engine::Log::Capture capture;
  EXPECT_EQ(PopupScreen::Instantiate(engine::Template<PopupScreen>{}), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "popup template"));
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

// Counts closes through the subclass hook. `closed` is dereferenced without a check, so it must be
// set before the popup closes.
class CountingPopup : public PopupScreen {
 public:
  int* closed = nullptr;

 protected:
  void OnClose() override {
    ++*closed;
    // The base version is called as well, so the popup goes through its usual close in addition to
    // the count.
    PopupScreen::OnClose();
  }
};

TEST_F(PopupScreenTest, SubclassesHookTheCloseAndTheCloseButtonClosesThePopup) {
  int closed = 0;
  engine::Template<CloseButtonPopupScreen> withButton([](Node* parent) {
    Node* n = Node::Create("WithButton", parent);
    Node* b = Node::Create("Close", n);
    b->AddComponent<engine::Image>();
    auto* button = b->AddComponent<engine::Button>();
    auto* popup = n->AddComponent<CloseButtonPopupScreen>();
    popup->closeButton = button;  // set after creation: bound at the first frame
    return popup;
  });
  auto* popup = PopupScreen::Instantiate(withButton);
  // The button is bound during this frame, so pressing it any earlier would not close the popup.
  FrameLoop::RunFrame();
  popup->closeButton->Press();
  EXPECT_TRUE(popup->IsClosed());
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);

  engine::Template<CountingPopup> counting([&closed](Node* parent) {
    auto* p = Node::Create("Counting", parent)->AddComponent<CountingPopup>();
    p->closed = &closed;
    return p;
  });
  auto* c = PopupScreen::Instantiate(counting);
  Ref<Node> node = c->node();
  c->Close();
  EXPECT_EQ(closed, 1);
  FrameLoop::RunFrame();
  EXPECT_FALSE(node);
}

TEST_F(PopupScreenTest, TheClosingMotionPlaysBeforeThePopupGoesAndTakesNoInput) {
  engine::Template<PopupScreen> animated([](Node* parent) {
    Node* n = Node::Create("Animated", parent);
    // Kept inactive until dim, card, transition and popup are all in place, so that they start
    // together.
    n->SetActive(false);
    auto* dim = Node::Create("Dim", n)->AddComponent<engine::Image>();
    Node* card = Node::Create("Card", n);
    auto* cardGroup = card->AddComponent<engine::FadeGroup>();
    n->AddComponent<PopupTransition>(dim, card, cardGroup);
    auto* popup = n->AddComponent<PopupScreen>();
    n->SetActive(true);
    return popup;
  });
  PopupScreen* popup = PopupScreen::Instantiate(animated);
  auto* dim = popup->node()->FindChild("Dim")->GetComponent<engine::Image>();
  Node* card = popup->node()->FindChild("Card");
  // The first frame already shows the start of the motion.
  EXPECT_EQ(dim->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(card->rect.scale.x, PopupTransition::START_SCALE);
  // Samples the motion part way, then again at 0.32 s in total, when dim and card must have
  // reached their final values.
  FrameLoop::RunSeconds(0.12f);
  EXPECT_GT(dim->Alpha(), 0.3f);
  FrameLoop::RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(dim->Alpha(), 0.6f);
  EXPECT_FLOAT_EQ(card->rect.scale.x, 1.0f);
  EXPECT_FLOAT_EQ(card->GetComponent<engine::FadeGroup>()->alpha, 1.0f);

  Ref<Node> node = popup->node();
  popup->Close();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);  // at once, not after the motion
  // The card refuses input as soon as Close returns, although it stays visible while the motion
  // plays.
  EXPECT_FALSE(engine::FadeGroup::AllowsInteraction(card));
  FrameLoop::RunSeconds(0.1f);
  // Stops the test if the popup is already gone, because `dim` is a plain pointer into it and is
  // read next. The popup has to survive the first 0.1 s and be gone by 0.2 s.
  ASSERT_TRUE(node);
  EXPECT_LT(dim->Alpha(), 0.6f);
  FrameLoop::RunSeconds(0.1f);
  EXPECT_FALSE(node);
}

}  // namespace
