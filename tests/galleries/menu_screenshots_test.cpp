// Headless screenshots of the main menu, the difficulty choice, the popup a
// player without enough coins sees, and the completion screen after a
// section, during the reveal and once the painting is complete. They land in
// <build>/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/headless/headless_platform.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_pass.h"
#include "galleries/main_menu_painting.h"
#include "menu_test_support.h"
#include "progress/complete_portrait_ui.h"
#include "scenes/main_menu_screen.h"
#include "scenes/portrait_completion_screen.h"
#include "ui/canvas_transition_animator.h"

namespace menu_test {
namespace {

std::string ShotPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(NONOGRAM_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

class MenuScreenshots : public MenuTest {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    engine::UiDrawPass::Reset();
    platform = std::make_unique<engine::HeadlessPlatform>();
    ASSERT_TRUE(platform->Valid());
    FrameLoop::Init(platform.get());
    MenuTest::SetUp();
    FrameLoop::Init(platform.get());
    Node* canvasNode = Node::Create("MenuCanvas");
    canvasNode->AddComponent<engine::Canvas>()->sortOrder = 5;
    menu = main_menu_screen::Build(canvasNode);
    completion = portrait_completion_screen::Build(canvasNode, menu.mainPanel);
  }
  void TearDown() override {
    MenuTest::TearDown();
    FrameLoop::InitForTests();
    platform.reset();
  }

  void Shoot(const std::string& file) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    EXPECT_TRUE(platform->GetRenderer().SaveScreenshot(ShotPath(file)));
  }

  std::unique_ptr<engine::HeadlessPlatform> platform;
  main_menu_screen::MainMenuScreen menu;
  CompletePortraitUI* completion = nullptr;
};

TEST_F(MenuScreenshots, MenuDifficultyAndNotEnoughCoins) {
  Played(LevelDifficulty::Easy, 6, PortraitSection::LowerLeft | PortraitSection::UpperLeft);
  GameSettings::SetCoins(150);
  menu.painting->Refresh();
  FrameLoop::RunSeconds(0.5f);
  Shoot("menu-main.png");

  Tap("MenuCanvas/MainMenu/Screens/Main/PlayButton");
  FrameLoop::RunSeconds(0.5f);
  ASSERT_TRUE(Active("MenuCanvas/MainMenu/LevelSelection"));
  Shoot("menu-difficulty.png");

  Tap("MenuCanvas/MainMenu/LevelSelection/Sheet/HardButton");
  FrameLoop::RunSeconds(0.6f);
  Shoot("menu-not-enough-coins.png");
  EXPECT_EQ(GameSettings::Coins(), 150);
}

TEST_F(MenuScreenshots, CompletionAfterASectionAndAfterThePainting) {
  const LevelInfo level(GameMode::Default, LevelDifficulty::Medium, 2);
  const auto pictures = AssetLoader::GetLevel(level);
  ASSERT_TRUE(pictures);
  AssetLoader::LevelImage images;
  images.Set(pictures->lowRes, pictures->highRes);
  LevelManager::currentLevelInfo = level;
  menu.mainPanel->HideImmediate();

  completion->Show(images, PortraitSection::LowerLeft, PortraitSection::UpperLeft);
  FrameLoop::RunSeconds(2.1f);
  Shoot("completion-section-reveal.png");
  FrameLoop::RunSeconds(1.2f);
  Shoot("completion-section.png");

  completion->Show(images, static_cast<PortraitSection>(7), PortraitSection::LowerRight);
  FrameLoop::RunSeconds(5.0f);
  Shoot("completion-painting-emerging.png");
  FrameLoop::RunSeconds(2.5f);
  Shoot("completion-painting.png");
}

}  // namespace
}  // namespace menu_test
