// The in-game screen around the board, driven through the pointer input: the
// hearts, the hint button's two modes, the mode switch yielding to the hint,
// the full-screen control, and the screen's own wiring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_board_full_screen_transitioner.h"
#include "core/gameboard_guess_mode_toggle.h"
#include "core/hint_button.h"
#include "core/life_indicator.h"
#include "core/life_indicator_icon.h"
#include "economy/popup_not_enough_hints.h"
#include "engine/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "play_test_support.h"

namespace play_test {
namespace {

// The trailing slash lets a control's name be appended directly, giving the scene path that both
// Find and Tap take.
const std::string CONTROLS = "Canvas/GameScreen/Controls/";

// Starts a Medium level before each test and keeps pointers to the two controls under test, so a
// test body begins with play already running. Presses go through Tap, and results are read back
// from the widgets and from the static game state.
class InGameScreenTest : public PlayTest {
 protected:
  // The base fixture has to be set up first, since the level starts in what it prepares. One frame
  // then runs before the controls are looked up. A failed ASSERT in SetUp makes googletest skip
  // the test body, so the tests use both pointers without checking them.
  void SetUp() override {
    PlayTest::SetUp();
    LevelManager::StartGame(LevelDifficulty::Medium);
    FrameLoop::RunFrame();
    hint = Find(CONTROLS + "HintButton")->GetComponent<HintButton>();
    modeSwitch = Find(CONTROLS + "ModeSwitch")->GetComponent<GameboardGuessModeToggle>();
    ASSERT_TRUE(hint && modeSwitch);
  }

  std::string Counter() const { return hint->counterText->text; }
  engine::Toggle* HintToggle() const { return hint->toggle.Get(); }
  std::string HintLook() const { return hint->animator->CurrentStateName(); }
  void TapHint() { Tap(CONTROLS + "HintButton"); }
  // The switch's halves: square on the left, cross on the right.
  void TapSwitch(bool squareHalf) { Tap(CONTROLS + "ModeSwitch", {squareHalf ? -117.f : 117.f, 0}); }
  // Counts through the indicator's own list on each call, so a test can compare the count before
  // and after a guess without keeping state.
  int LitHearts() const {
    int lit = 0;
    for (const auto& heart : MainGameUI::instance->lifeIndicator->hearts()) lit += heart->isOn() ? 1 : 0;
    return lit;
  }

  HintButton* hint = nullptr;
  GameboardGuessModeToggle* modeSwitch = nullptr;
};

// --- hearts ----------------------------------------------------------------

TEST_F(InGameScreenTest, HeartsFollowTheLivesAndARestartLightsThemAllAgain) {
  EXPECT_EQ(LitHearts(), 3);
  Wrong(HarmlessWrong());
  EXPECT_EQ(LitHearts(), 2);
  LevelManager::CallRestart();
  EXPECT_EQ(LitHearts(), 3);
  // The restart must relight the hearts that exist. Adding a new set would give 6 here, while the
  // lit count alone might not show it.
  EXPECT_EQ(MainGameUI::instance->lifeIndicator->hearts().size(), 3u) << "made once";
}

TEST_F(InGameScreenTest, ALevelWithMoreLivesGetsAHeartForEach) {
  // The new setting is applied by the restart: the level SetUp started has 3 lives, and the row
  // grows from 3 hearts to 5.
  GameSettings::SetLivesPerLevel(5);
  LevelManager::CallRestart();
  EXPECT_EQ(MainGameUI::instance->lifeIndicator->hearts().size(), 5u);
  EXPECT_EQ(LitHearts(), 5);
}

// Hearts are made by Set, not by SetCurrentLife. The template is supplied here so that an empty
// row cannot be blamed on a missing template.
TEST(LifeIndicatorTest, SettingTheLifeCountBeforeAnyLevelDoesNothing) {
  FrameLoop::InitForTests();
  Node* n = Node::Create("Hearts");
  auto* indicator = n->AddComponent<LifeIndicator>();
  indicator->heartTemplate = game_scene::HeartTemplate();
  indicator->SetCurrentLife(2);
  EXPECT_TRUE(indicator->hearts().empty());
  EXPECT_EQ(n->childCount(), 0u);
  FrameLoop::InitForTests();
}

// One node per heart: no number makes the row grow past what the screen shows.
TEST(LifeIndicatorTest, TheRowNeverGrowsPastTenHearts) {
  FrameLoop::InitForTests();
  Node* n = Node::Create("Hearts");
  auto* indicator = n->AddComponent<LifeIndicator>();
  indicator->heartTemplate = game_scene::HeartTemplate();
  // The three counts go to the same indicator in turn. 2147483647 is the largest int, 11 is one
  // past the limit, and -5 comes last to show that a count below zero neither breaks the row nor
  // removes hearts already made.
  for (int lives : {2147483647, 11, -5}) indicator->Set(lives);
  EXPECT_EQ(indicator->hearts().size(), static_cast<size_t>(LifeIndicator::MAX_HEARTS));
  EXPECT_EQ(n->childCount(), static_cast<size_t>(LifeIndicator::MAX_HEARTS));
  FrameLoop::InitForTests();
}

// The argument is the progress of the animation from 0 to 1. At 0.3 the heart is still opaque red.
// The value at 0.75 fits a linear fade over the second half: (0.75 - 0.5) / 0.5 = 0.5 of the way
// to clear, so red and alpha both read 0.5. At 1 the colour is exactly clear.
TEST(LifeIndicatorIconTest, TheTurnOffFadeIsPureRedThenFadesOut) {
  FrameLoop::InitForTests();
  Node* n = Node::Create("Heart");
  auto* filled = n->AddComponent<engine::Image>();
  auto* icon = n->AddComponent<LifeIndicatorIcon>();
  icon->filled = filled;
  icon->TurnOffAnimation(0.3f);
  EXPECT_EQ(filled->color, (engine::Color{1, 0, 0, 1}));
  icon->TurnOffAnimation(0.75f);
  EXPECT_NEAR(filled->color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(filled->color.r, 0.5f, 1e-5f);
  icon->TurnOffAnimation(1);
  EXPECT_EQ(filled->color, engine::Color::Clear());
  FrameLoop::InitForTests();
}

// --- the hint button ---------------------------------------------------------

TEST_F(InGameScreenTest, TheHintSwitchStaysOnAcrossGuessesAndEachGuessUsesOneHint) {
  // Two hints are enough for one guess that leaves the switch on and a second that empties the
  // balance.
  GameSettings::SetHints(2);
  TapHint();
  EXPECT_TRUE(LevelManager::IsHintsEnabled());
  EXPECT_EQ(HintLook(), "On");
  FrameLoop::RunFrame();
  // Turning the switch on costs nothing; the balance drops with the guess.
  EXPECT_EQ(Counter(), "2");
  // The hint makes a cross on a solution square right.
  std::vector<BoardSquare*> open = Squares(SquareFill::Square);
  Guess(open[0], SquareFill::Cross);
  EXPECT_TRUE(LevelManager::IsHintsEnabled());
  EXPECT_EQ(Counter(), "1");
  EXPECT_EQ(LevelManager::RemainingLife(), 3);
  Guess(open[1], SquareFill::Cross);
  EXPECT_EQ(LevelManager::RemainingLife(), 3);

  // At 0 the switch goes off, shows "+", and the next press offers hints.
  EXPECT_FALSE(LevelManager::IsHintsEnabled());
  EXPECT_FALSE(HintToggle()->isOn());
  EXPECT_EQ(Counter(), "+");
  EXPECT_EQ(hint->mode, HintButton::Mode::PurchaseMode);
  // The text and the mode change with the guess itself, while the animator's look is checked after
  // a frame.
  FrameLoop::RunFrame();
  EXPECT_EQ(HintLook(), "Disabled");
  TapHint();
  EXPECT_FALSE(HintToggle()->isOn());
  EXPECT_TRUE(Active("PopupNotEnoughHints"));
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
}

TEST_F(InGameScreenTest, HintsComingBackMakeTheButtonAHintSwitchAgain) {
  // The balance is changed from outside the button, with no tap and no guess, so the button has to
  // notice it by itself in both directions.
  GameSettings::SetHints(0);
  FrameLoop::RunFrame();
  EXPECT_EQ(Counter(), "+");
  EXPECT_FALSE(HintToggle()->interactable);
  GameSettings::SetHints(3);
  FrameLoop::RunFrame();
  EXPECT_EQ(Counter(), "3");
  EXPECT_EQ(hint->mode, HintButton::Mode::HintMode);
  EXPECT_TRUE(HintToggle()->interactable);
  EXPECT_EQ(HintLook(), "Off");
  TapHint();
  EXPECT_TRUE(LevelManager::IsHintsEnabled());
}

TEST_F(InGameScreenTest, TheHintButtonPlaysItsSoundEachWayAndAHiddenScreenStopsFollowingTheBalance) {
  UseTraceableSounds();
  EXPECT_EQ(SoundsOf([&] { TapHint(); }), (std::vector<std::string>{"hint-button"}));
  EXPECT_EQ(SoundsOf([&] { TapHint(); }), (std::vector<std::string>{"hint-button"}));
  MainGameUI::SetVisible(false);
  // Half a second lets the screen finish hiding before the balance changes.
  Run(0.5f);
  GameSettings::SetHints(7);
  EXPECT_NE(Counter(), "7");
  MainGameUI::SetVisible(true);
  FrameLoop::RunFrame();
  EXPECT_EQ(Counter(), "7") << "read again when shown";
}

// --- the mode switch -----------------------------------------------------

TEST_F(InGameScreenTest, TheSwitchSetsTheMarkingModeWithItsSound) {
  UseTraceableSounds();
  // The level starts in square mode, so the first tap goes to the cross half. The toggle being on
  // stands for Square and off for Cross.
  std::vector<std::string> sounds = SoundsOf([&] { TapSwitch(false); });
  EXPECT_EQ(GameBoard::squareFillActiveMode, SquareFill::Cross);
  EXPECT_FALSE(modeSwitch->isOn());
  EXPECT_EQ(sounds, (std::vector<std::string>{"switch-square-cross-button"}));
  TapSwitch(true);
  EXPECT_EQ(GameBoard::squareFillActiveMode, SquareFill::Square);
}

TEST_F(InGameScreenTest, AnActiveHintTakesTheSwitchAndAPressOnItEndsTheHint) {
  // Cross mode is chosen first so that the later press on the square half can reveal a leak. If
  // that press also reached the switch, the mode would become Square.
  TapSwitch(false);
  ASSERT_EQ(GameBoard::squareFillActiveMode, SquareFill::Cross);
  TapHint();
  EXPECT_FALSE(modeSwitch->isInteractable());
  // The dimming is animated, so the alpha is read after 0.3 s and compared with a small tolerance.
  Run(0.3f);
  auto* group = Find(CONTROLS + "ModeSwitch/Content")->GetComponent<engine::FadeGroup>();
  EXPECT_NEAR(group->alpha, 0.42f, 1e-3f) << "it steps back while the hint is on";

  // The press that ends the hint does not switch the mode.
  TapSwitch(true);
  EXPECT_FALSE(HintToggle()->isOn());
  EXPECT_FALSE(LevelManager::IsHintsEnabled());
  EXPECT_TRUE(modeSwitch->isInteractable());
  EXPECT_EQ(GameBoard::squareFillActiveMode, SquareFill::Cross);
  TapSwitch(true);
  EXPECT_EQ(GameBoard::squareFillActiveMode, SquareFill::Square) << "it answers again";
}

// Both the cross mode and the hint are switched on first, so that leaving has two things to undo.
// Other sounds may play while the screen closes, which is why the switch's sound is counted
// instead of expecting an empty list.
TEST_F(InGameScreenTest, LeavingTheScreenResetsTheModeToSquareWithoutTheSwitchSound) {
  TapSwitch(false);
  TapHint();
  UseTraceableSounds();
  const std::vector<std::string> sounds = SoundsOf([&] {
    MainGameUI::SetVisible(false);
    Run(0.5f);
  });
  EXPECT_FALSE(Active("Canvas/GameScreen"));
  EXPECT_EQ(GameBoard::squareFillActiveMode, SquareFill::Square);
  EXPECT_TRUE(modeSwitch->isOn());
  EXPECT_FALSE(HintToggle()->isOn());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "switch-square-cross-button"), 0);
}

// --- full screen -----------------------------------------------------------

TEST_F(InGameScreenTest, TheFullScreenControlSwitchesTheViewAndItsIconFollows) {
  auto* transitioner = board->fullScreenTransitioner.Get();
  auto* icon = Find(CONTROLS + "FullScreenButton/Icon")->GetComponent<engine::Image>();
  // The sprite is kept as a shared reference and compared by identity, so the test needs no
  // knowledge of which image each state shows.
  const engine::SpritePtr enter = icon->sprite;
  Tap(CONTROLS + "FullScreenButton");
  EXPECT_TRUE(transitioner->IsFullScreen());
  EXPECT_NE(icon->sprite, enter);
  // The hint group fades out, and by 0.3 s it must have reached exactly 0, not merely a small
  // value.
  Run(0.3f);
  EXPECT_EQ(transitioner->hHintGroup->alpha, 0.f);
  // A restart leaves the full screen on its own; the icon follows.
  LevelManager::CallRestart();
  FrameLoop::RunFrame();
  EXPECT_FALSE(transitioner->IsFullScreen());
  EXPECT_EQ(icon->sprite, enter);
}

// --- the screen's wiring ---------------------------------------------------

TEST_F(InGameScreenTest, ASecondScreenIsInertAndNoScreenIsLogged) {
  // The capture has to exist before the second screen is added, because the warning is logged as
  // the component is created.
  engine::Log::Capture log;
  Node* extra = Node::Create("ExtraScreen");
  extra->AddComponent<MainGameUI>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Multiple mainGameUIs in the scene"));
  EXPECT_NE(MainGameUI::instance.Get(), extra->GetComponent<MainGameUI>());
  LevelManager::CallRestart();
  EXPECT_TRUE(Active("Canvas/GameScreen"));

  // Destroying the real screen leaves the extra one in the scene, yet it does not take over as the
  // instance. SetVisible must then log an error and return, not use a missing screen.
  Node::DestroyImmediate(Find("Canvas/GameScreen"));
  log.Clear();
  MainGameUI::SetVisible(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No mainGameUI instance"));
}

TEST_F(InGameScreenTest, AWinThrowsCoins) {
  auto* coins = Find("Canvas/GameScreen/CoinParticles")->GetComponent<engine::ParticleEffect>();
  // Checked before the win, so that the particles counted afterwards must come from it.
  EXPECT_FALSE(coins->IsAlive());
  SolveAllBut(0);
  FrameLoop::RunFrame();
  EXPECT_GT(coins->ParticleCount(), 0u);
}

}  // namespace
}  // namespace play_test
