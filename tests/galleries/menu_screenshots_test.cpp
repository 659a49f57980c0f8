// Headless screenshots of the main menu, the difficulty choice, the popup a
// player without enough coins sees, and the completion screen after a
// section, during the reveal and once the painting is complete. They land in
// <build>/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/headless/headless_platform.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_pass.h"
#include "galleries/main_menu_painting.h"
#include "menu_test_support.h"
#include "engine/ui/texture_image.h"
#include "progress/complete_portrait.h"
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

// The first section of a painting has no solved quadrant before it: the
// screen starts from an empty layer, and the new quadrant must still ring in
// from the centre and stay. Looked at on the screen's pixels, not the layer.
TEST_F(MenuScreenshots, TheFirstSectionRingsInFromTheCentreAndStays) {
  const LevelInfo level(GameMode::Default, LevelDifficulty::Easy, 1);
  const auto pictures = AssetLoader::GetLevel(level);
  ASSERT_TRUE(pictures);
  AssetLoader::LevelImage images;
  images.Set(pictures->lowRes, pictures->highRes);
  LevelManager::currentLevelInfo = level;
  menu.mainPanel->HideImmediate();
  const engine::TexturePtr& low = pictures->lowRes;
  const int w = low->width(), h = low->height();

  completion->Show(images, PortraitSection::None, PortraitSection::LowerLeft);
  FrameLoop::RunFrame();
  const engine::Rect area = completion->completePortrait->image->node()->WorldRect();
  // Screen pixel at the centre of painting cell (x, y).
  auto shown = [&](int x, int y) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    auto shot = platform->GetRenderer().ReadPixels();
    EXPECT_TRUE(shot);
    const float px = area.x + (static_cast<float>(x) + 0.5f) * area.width / static_cast<float>(w);
    const float py = area.y + (static_cast<float>(y) + 0.5f) * area.height / static_cast<float>(h);
    return shot ? shot->GetPixel(static_cast<int>(px), static_cast<int>(py)) : engine::Color::Clear();
  };
  auto near = [](engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  };
  auto painted = [&](int x, int y) {
    engine::Color c = low->GetPixel(x, y);
    c.a = 1;
    return c;
  };
  const engine::Color empty = shown(0, 0), emptyFar = shown(w - 1, h - 1);
  const int cx = w / 2 - 1, cy = h / 2 - 1;  // the quadrant's corner at the centre

  // Part-way through the rings: the centre corner is in, the outer corner not yet.
  FrameLoop::RunSeconds(0.35f + 1.5f + 0.3f);
  EXPECT_FALSE(near(shown(cx, cy), empty)) << "the centre corner has not rung in";
  EXPECT_TRUE(near(shown(0, 0), empty)) << "the outer corner came too early";

  // Long after: the whole quadrant shows the painting, the others stay empty.
  for (float later : {2.f, 6.f}) {
    FrameLoop::RunSeconds(later);
    for (int y = 0; y < h / 2; y += 3)
      for (int x = 0; x < w / 2; x += 3) {
        SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
        const engine::Color got = shown(x, y), want = painted(x, y);
        EXPECT_TRUE(near(got, want)) << got.r << " " << got.g << " " << got.b << " vs " << want.r << " " << want.g
                                     << " " << want.b;
      }
  }
  EXPECT_TRUE(near(shown(w - 1, h - 1), emptyFar)) << "an unsolved quadrant was painted";
  Shoot("completion-first-section.png");
}

}  // namespace
}  // namespace menu_test
