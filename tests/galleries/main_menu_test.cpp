// The menu's named screens, its panel and the painting it shows.
#include "galleries/main_menu.h"

#include <gtest/gtest.h>

#include "core/main_game_ui.h"
#include "engine/ui/canvas.h"
#include "galleries/main_menu_painting.h"
#include "galleries/main_menu_ui.h"
#include "menu_test_support.h"
#include "progress/complete_portrait.h"
#include "scenes/main_menu_screen.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"

namespace menu_test {
namespace {

// Adds to the base scene an in-game screen with its own animator, then the built menu. Tests drive
// the menu through static calls or taps, and read the result from the game state, the nodes'
// active flags and gameAnimator.
class MainMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    // Has to come first: it sets up the frame loop and resets the shared state that the nodes
    // below are created in.
    MenuTest::SetUp();
    Node* gameScreen = Node::Create("InGame");
    // Kept so that a test can ask IsHiding() straight after a call, before a frame has run.
    gameAnimator = gameScreen->AddComponent<CanvasTransitionAnimator>();
    gameScreen->AddComponent<MainGameUI>();
    Node* canvasNode = Node::Create("MenuCanvas");
    canvasNode->AddComponent<engine::Canvas>();
    menu = main_menu_screen::Build(canvasNode);
    FrameLoop::RunSeconds(0.3f);
  }

  CanvasTransitionAnimator* gameAnimator = nullptr;
  main_menu_screen::MainMenuScreen menu;
};

TEST_F(MainMenuTest, GoingToAScreenEndsTheGameShowsTheMenuAndHidesTheInGameScreen) {
  GameManager::SetGameState(GameState::Playing);
  // Starts from a hidden menu, so the activeSelf() check below depends on GoTo bringing the root
  // back.
  menu.root->GetComponent<CanvasTransitionAnimator>()->HideImmediate();
  MainMenu::GoTo(MainMenu::SCREEN_SETTINGS);
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
  EXPECT_TRUE(menu.root->activeSelf());
  EXPECT_TRUE(gameAnimator->IsHiding());
  // The checks above ran in the same frame as the call; the swap of screens is looked at only
  // after 0.4 s of game time.
  FrameLoop::RunSeconds(0.4f);
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Settings"));
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/Screens/Main"));

  MainMenu::GoTo(MainMenu::SCREEN_MAIN);
  FrameLoop::RunSeconds(0.4f);
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Main"));
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/Screens/Settings"));
}

TEST_F(MainMenuTest, AnUnknownScreenStillEndsTheGameAndHidesTheInGameScreen) {
  GameManager::SetGameState(GameState::Playing);
  // The capture has to exist before GoTo, or the warning would be logged unseen.
  engine::Log::Capture log;
  MainMenu::GoTo("Shop");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Screen not found: Shop"));
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
  EXPECT_TRUE(menu.root->activeSelf());
  EXPECT_TRUE(gameAnimator->IsHiding());
  FrameLoop::RunSeconds(0.4f);
  // No screen matches the name, so Main, the one shown since set-up, is still the active one.
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Main"));
}

TEST_F(MainMenuTest, TheSettingsButtonAndItsBackButtonGoThroughTheNamedScreens) {
  Tap("MenuCanvas/MainMenu/Screens/Main/SettingsButton");
  FrameLoop::RunSeconds(0.4f);
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Settings"));
  Tap("MenuCanvas/MainMenu/Screens/Settings/BackButton");
  FrameLoop::RunSeconds(0.4f);
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Main"));
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/Screens/Settings"));
}

TEST_F(MainMenuTest, ASecondMenuStaysButIsNotUsed) {
  Node* other = Node::Create("OtherMenu");
  other->AddComponent<MainMenu>();
  EXPECT_EQ(MainMenu::instance.Get(), menu.menu);
}

TEST_F(MainMenuTest, ShowingThePanelEndsARunningGameHidingItLeavesTheStateAlone) {
  GameManager::SetGameState(GameState::Playing);
  MainMenuUI::SetVisible(false);
  // The two directions differ: hiding keeps Playing, while showing, further down, turns it into
  // NoGame and hides the in-game screen.
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  FrameLoop::RunSeconds(0.4f);
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/Screens/Main"));

  MainMenuUI::SetVisible(true);
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
  EXPECT_TRUE(gameAnimator->IsHiding());
  FrameLoop::RunSeconds(0.4f);
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Main"));
}

TEST_F(MainMenuTest, ASecondPanelIsReportedAndTheFirstStays) {
  engine::Log::Capture log;
  Node* other = Node::Create("OtherPanel");
  other->AddComponent<MainMenuUI>();
  // Checked with no frame run in between, so the error has to be logged while the component is
  // being added.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Multiple main menu UIs"));
  EXPECT_EQ(MainMenuUI::instance.Get(), menu.mainMenuUI);
}

TEST_F(MainMenuTest, WithoutAPanelSetVisibleDoesNothing) {
  // Removes the panel at once, with no frame in between, so the call below finds none. The state
  // staying Playing is the proof, since with a panel the same call ends the game.
  Node::DestroyImmediate(menu.root);
  GameManager::SetGameState(GameState::Playing);
  MainMenuUI::SetVisible(true);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

// The frame shows the painting in progress with its solved quadrants.
TEST_F(MainMenuTest, TheFrameShowsThePaintingInProgress) {
  EXPECT_EQ(menu.painting->ShownSections(), PortraitSection::None);
  EXPECT_EQ(menu.painting->portrait->Width(), 20);

  Played(LevelDifficulty::Easy, 3, PortraitSection::All);
  Played(LevelDifficulty::Hard, 8, PortraitSection::LowerLeft | PortraitSection::UpperLeft);
  // Played only writes to the history; the frame picks the change up here. Of the two paintings,
  // Easy 3 has all its sections solved, so the unfinished Hard 8 is expected.
  menu.painting->Refresh();
  EXPECT_EQ(menu.painting->ShownLevel(), LevelInfo(GameMode::Default, LevelDifficulty::Hard, 8));
  CompletePortrait* portrait = menu.painting->portrait.Get();
  // Asserted, not just expected, because the lookup below uses 30 as its row length.
  ASSERT_EQ(portrait->Width(), 30);
  const auto& layer = *portrait->pixels();
  // Cells are stored row by row from the bottom, so (2, 20) is index 2 + 20 * 30 = 602. The
  // quadrants meet at 15, which puts coordinates 2 and 20 on opposite sides.
  auto alpha = [&](int x, int y) { return layer[static_cast<size_t>(x + y * 30)].a; };
  EXPECT_EQ(alpha(2, 2), 1);     // lower left
  EXPECT_EQ(alpha(2, 20), 1);    // upper left
  EXPECT_EQ(alpha(20, 20), 0);   // upper right, still to solve
  EXPECT_EQ(alpha(20, 2), 0);    // lower right

  // The level being played wins over the lists.
  Played(LevelDifficulty::Medium, 1, PortraitSection::LowerLeft);
  // Set by hand because no level is started here; the base TearDown resets it, so it does not
  // reach the next test.
  LevelManager::currentLevelInfo = LevelInfo(GameMode::Default, LevelDifficulty::Medium, 1);
  menu.painting->Refresh();
  EXPECT_EQ(menu.painting->ShownLevel(), LevelManager::currentLevelInfo);
}

}  // namespace
}  // namespace menu_test
