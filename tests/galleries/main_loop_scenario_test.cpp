// The main-mode loop through the authored screens, headless: the menu, the
// difficulty paid for, the four sections of one painting solved one after
// the other with the completion screen between them, and the painting hung
// in the gallery. Screens of the run land in <build>/screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/board_square.h"
#include "economy/coins_manager.h"
#include "engine/headless/headless_platform.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "../engine/ui/ui_test_support.h"
#include "engine/ui/ui_draw_pass.h"
#include "galleries/galleries_manager.h"
#include "galleries/main_menu_painting.h"
#include "menu_test_support.h"
#include "progress/complete_portrait_ui.h"
#include "scenes/gallery_screen.h"
#include "scenes/main_menu_screen.h"
#include "scenes/portrait_completion_screen.h"
#include "ui/canvas_transition_animator.h"
#include "support/headless.h"

namespace menu_test {
namespace {

using test_support::ShotPath;

class MainLoopScenario : public MenuTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open());
    MenuTest::SetUp();
    // Frames between the pictures are laid out but not rasterised: the run is long.
    FrameLoop::Init(&fast);
    Node* canvasNode = Node::Create("MenuCanvas");
    canvasNode->AddComponent<engine::Canvas>()->sortOrder = 5;
    menu = main_menu_screen::Build(canvasNode);
    completion = portrait_completion_screen::Build(canvasNode, menu.mainPanel);
    manager->completePortraitUI = completion;
    galleries = gallery_screen::AddGalleriesManager();
    FrameLoop::RunSeconds(0.3f);
  }
  void TearDown() override {
    MenuTest::TearDown();
    screen.Close();
  }

  void Shoot(const std::string& file) {
    FrameLoop::Init(screen.platform.get());
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    EXPECT_TRUE(screen.platform->GetRenderer().SaveScreenshot(ShotPath(file)));
    FrameLoop::Init(&fast);
  }

  // Every solution square guessed right; the last one wins the level.
  void Solve() {
    for (const auto& column : board->Squares())
      for (const auto& ref : column) {
        BoardSquare* square = ref.Get();
        if (!square || square->fill != SquareFill::Square || square->guessed) continue;
        if (GameManager::GameState() != GameState::Playing) return;
        GameBoard::squareFillActiveMode = SquareFill::Square;
        GameBoard::selectedSquarePosition = square->position;
        board->GuessSquare(square);
      }
  }

  test_support::HeadlessScreen screen;
  engine::testing::TestPlatform fast;
  main_menu_screen::MainMenuScreen menu;
  CompletePortraitUI* completion = nullptr;
  GalleriesManager* galleries = nullptr;
};

TEST_F(MainLoopScenario, FromTheMenuThroughFourSectionsToTheGallery) {
  GameSettings::SetCoins(1000);
  Tap("MenuCanvas/MainMenu/Screens/Main/PlayButton");
  FrameLoop::RunSeconds(0.4f);
  Tap("MenuCanvas/MainMenu/LevelSelection/Sheet/EasyButton");
  ASSERT_EQ(GameManager::GameState(), GameState::Playing);
  EXPECT_EQ(GameSettings::Coins(), 900);
  const LevelInfo painting = LevelManager::currentLevelInfo;
  FrameLoop::RunSeconds(0.4f);
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/Screens/Main"));

  const PortraitSection order[] = {PortraitSection::LowerLeft, PortraitSection::UpperLeft,
                                   PortraitSection::UpperRight, PortraitSection::LowerRight};
  int coins = 900;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("section " + std::to_string(i + 1));
    ASSERT_EQ(manager->currentLevelSection, order[i]);
    ASSERT_EQ(LevelManager::currentLevelInfo, painting);
    Solve();
    EXPECT_NE(GameManager::GameState(), GameState::Playing);
    coins += CoinsManager::GetDifficultyReward(LevelDifficulty::Easy);
    EXPECT_EQ(GameSettings::Coins(), coins);
    // The result, then the completion screen with its reveal.
    FrameLoop::RunSeconds(3.5f);
    ASSERT_TRUE(Active("MenuCanvas/PortraitCompletion")) << "completion screen";
    const bool last = i == 3;
    EXPECT_EQ(Active("MenuCanvas/PortraitCompletion/PaintingComplete"), last);
    if (!last) {
      Shoot("loop-section-" + std::to_string(i + 1) + ".png");
      Tap("MenuCanvas/PortraitCompletion/SectionComplete/PlayNextButton");
      EXPECT_EQ(GameManager::GameState(), GameState::Playing);
      EXPECT_EQ(GameSettings::Coins(), coins);  // playing on is free
      FrameLoop::RunSeconds(0.4f);
      EXPECT_FALSE(Active("MenuCanvas/PortraitCompletion"));
    }
  }
  EXPECT_EQ(LevelHistory::GetLevelState(painting), PortraitSection::All);
  FrameLoop::RunSeconds(4);
  Shoot("loop-painting-complete.png");

  Tap("MenuCanvas/PortraitCompletion/PaintingComplete/AddToGalleryButton");
  FrameLoop::RunSeconds(1.5f);
  ASSERT_TRUE(galleries->IsGalleryOpen());
  size_t hung = 0;
  for (const auto& wall : galleries->savedGalleriesPaintings)
    for (const LevelInfo& level : wall) hung += level == painting;
  EXPECT_EQ(hung, 1u);
  Shoot("loop-gallery.png");

  // Back from the gallery and to the menu: the frame there is empty again.
  galleries->CloseGallery();
  FrameLoop::RunFrame();
  Tap("MenuCanvas/PortraitCompletion/PaintingComplete/MenuButton");
  FrameLoop::RunSeconds(0.5f);
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Main"));
  EXPECT_FALSE(Active("MenuCanvas/PortraitCompletion"));
  EXPECT_EQ(menu.painting->ShownSections(), PortraitSection::None);
  Shoot("loop-menu-after.png");
}

}  // namespace
}  // namespace menu_test
