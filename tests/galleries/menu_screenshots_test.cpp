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
#include "support/headless.h"

namespace menu_test {
namespace {

using test_support::ShotPath;

class MenuScreenshots : public MenuTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open());
    FrameLoop::Init(screen.platform.get());
    MenuTest::SetUp();
    FrameLoop::Init(screen.platform.get());
    Node* canvasNode = Node::Create("MenuCanvas");
    canvasNode->AddComponent<engine::Canvas>()->sortOrder = 5;
    menu = main_menu_screen::Build(canvasNode);
    completion = portrait_completion_screen::Build(canvasNode, menu.mainPanel);
  }
  void TearDown() override {
    MenuTest::TearDown();
    screen.Close();
  }

  void Shoot(const std::string& file) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    EXPECT_TRUE(screen.platform->GetRenderer().SaveScreenshot(ShotPath(file)));
  }

  // The completion screen, the menu hidden behind it, for the second Easy
  // painting from no solved section to `completed`; its pictures, null when
  // they are missing.
  std::shared_ptr<LevelImagesReference> ShowFirstEasyPaintingCompleting(PortraitSection completed) {
    const LevelInfo level(GameMode::Default, LevelDifficulty::Easy, 1);
    auto pictures = AssetLoader::GetLevel(level);
    if (!pictures) return nullptr;
    AssetLoader::LevelImage images;
    images.Set(pictures->lowRes, pictures->highRes);
    LevelManager::currentLevelInfo = level;
    menu.mainPanel->HideImmediate();
    completion->Show(images, PortraitSection::None, completed);
    FrameLoop::RunFrame();
    return pictures;
  }

  test_support::HeadlessScreen screen;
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

// The painting on the completion screen as the player sees it: the screen
// pixel at the centre of a painting cell.
class CompletionPixels {
 public:
  CompletionPixels(engine::HeadlessPlatform& platform, CompletePortraitUI& screen, engine::TexturePtr lowRes)
      : platform_(platform), low_(std::move(lowRes)), area_(screen.completePortrait->image->node()->WorldRect()) {}
  int w() const { return low_->width(); }
  int h() const { return low_->height(); }
  engine::Color Shown(int x, int y) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    auto shot = platform_.GetRenderer().ReadPixels();
    EXPECT_TRUE(shot);
    const float px = area_.x + (static_cast<float>(x) + 0.5f) * area_.width / static_cast<float>(w());
    const float py = area_.y + (static_cast<float>(y) + 0.5f) * area_.height / static_cast<float>(h());
    return shot ? shot->GetPixel(static_cast<int>(px), static_cast<int>(py)) : engine::Color::Clear();
  }
  engine::Color Painted(int x, int y) const {
    engine::Color c = low_->GetPixel(x, y);
    c.a = 1;
    return c;
  }
  static bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  }
  // Every third cell of the lower-left quadrant shows the low-resolution painting.
  void ExpectLowerLeftPainted() {
    for (int y = 0; y < h() / 2; y += 3)
      for (int x = 0; x < w() / 2; x += 3) {
        SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
        const engine::Color got = Shown(x, y), want = Painted(x, y);
        EXPECT_TRUE(Near(got, want)) << got.r << " " << got.g << " " << got.b << " vs " << want.r << " " << want.g
                                     << " " << want.b;
      }
  }

 private:
  engine::HeadlessPlatform& platform_;
  engine::TexturePtr low_;
  engine::Rect area_;
};

// The first section of a painting has no solved quadrant before it: the
// screen starts from an empty layer, and the new quadrant must still ring in
// from the centre and stay. Looked at on the screen's pixels, not the layer.
TEST_F(MenuScreenshots, TheFirstSectionRingsInFromTheCentreAndStays) {
  const auto pictures = ShowFirstEasyPaintingCompleting(PortraitSection::LowerLeft);
  ASSERT_TRUE(pictures);
  CompletionPixels pixels(*screen.platform, *completion, pictures->lowRes);
  const int w = pixels.w(), h = pixels.h();
  const engine::Color empty = pixels.Shown(0, 0), emptyFar = pixels.Shown(w - 1, h - 1);
  const int cx = w / 2 - 1, cy = h / 2 - 1;  // the quadrant's corner at the centre

  // Part-way through the rings: the centre corner is in, the outer corner not yet.
  FrameLoop::RunSeconds(0.35f + 1.5f + 0.3f);
  EXPECT_FALSE(CompletionPixels::Near(pixels.Shown(cx, cy), empty)) << "the centre corner has not rung in";
  EXPECT_TRUE(CompletionPixels::Near(pixels.Shown(0, 0), empty)) << "the outer corner came too early";

  // Long after: the whole quadrant shows the painting, the others stay empty.
  for (float later : {2.f, 6.f}) {
    FrameLoop::RunSeconds(later);
    pixels.ExpectLowerLeftPainted();
  }
  EXPECT_TRUE(CompletionPixels::Near(pixels.Shown(w - 1, h - 1), emptyFar)) << "an unsolved quadrant was painted";
  Shoot("completion-first-section.png");
}

// The tutorial's finish shows the whole painting from nothing: the lower-left
// block fades in on the screen before the high-resolution painting emerges.
TEST_F(MenuScreenshots, ThePaintingFromNothingShowsItsBlockBeforeTheEmergence) {
  const auto pictures = ShowFirstEasyPaintingCompleting(PortraitSection::All);
  ASSERT_TRUE(pictures);
  CompletionPixels pixels(*screen.platform, *completion, pictures->lowRes);
  // After the wait, the sound and the single ring (0.875 s), before the emergence 0.5 s later.
  FrameLoop::RunSeconds(0.35f + 1.5f + 0.875f);
  ASSERT_EQ(completion->completePortrait->highResImage->color.a, 0) << "the emergence began too early to tell";
  pixels.ExpectLowerLeftPainted();
}

}  // namespace
}  // namespace menu_test
