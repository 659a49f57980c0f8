// The economy's popups over the game screen as the player sees them, after
// their opening motion. The pictures land in <build>/screenshots/ to be
// looked at; the checks below catch a card that lost its colours or its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/game_manager.h"
#include "economy/economy_fixture.h"
#include "economy/game_settings.h"
#include "economy/popup_not_enough_coins.h"
#include "economy/popup_not_enough_hints.h"
#include "economy/popup_purchase_success.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_draw_pass.h"
#include "scenes/board_templates.h"
#include "scenes/economy_popups.h"
#include "ui/close_button_popup_screen.h"
#include "support/headless.h"

using engine::Color;
using engine::FrameLoop;

namespace {

constexpr Color SURFACE = Color::Hex(0xFFFCF7);

using test_support::ShotPath;

class EconomyPopupsScreenshot : public EconomyTest {
 protected:
  // Opens a popup over the game screen, lets it settle and saves the picture.
  // `surfaceX` is a point of the card at half the screen's height that shows plain surface.
  void Shoot(const std::string& file, const std::function<void()>& open, int surfaceX = 120) {
    FrameLoop::InitForTests();
    engine::PointerInput::Reset();
    engine::UiDrawPass::Reset();
    engine::HeadlessPlatform platform;
    struct LoopReset {
      ~LoopReset() { FrameLoop::InitForTests(); }
    } reset;
    ASSERT_TRUE(platform.Valid());
    FrameLoop::Init(&platform);
    engine::Node::Create("SFX")->AddComponent<SFX>();
    board_templates::BuildBoardScreen();
    FrameLoop::RunFrame();
    open();
    FrameLoop::RunSeconds(0.5f);
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    auto shot = platform.GetRenderer().ReadPixels();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(ShotPath(file)));
    // The card is plain surface, undimmed.
    const Color card = shot->GetPixel(surfaceX, shot->height() / 2);
    EXPECT_NEAR(card.r, SURFACE.r, 0.02f) << file;
    EXPECT_NEAR(card.g, SURFACE.g, 0.02f) << file;
    EXPECT_NEAR(card.b, SURFACE.b, 0.02f) << file;
    for (engine::Label* label : engine::SceneManager::SceneRoot()->GetComponentsInChildren<engine::Label>()) {
      if (!label->node()->GetComponentInParent<PopupScreen>()) continue;
      EXPECT_TRUE(label->Fits()) << file << ": " << label->node()->Path() << " \"" << label->text << "\"";
    }
  }
};

TEST_F(EconomyPopupsScreenshot, NotEnoughCoins) {
  GameSettings::SetCoins(150);
  Shoot("popup-not-enough-coins.png", [] {
    PopupScreen::Instantiate(economy_popups::NotEnoughCoinsPopup())->SetNeededCoins(150);
  });
}

TEST_F(EconomyPopupsScreenshot, NotEnoughHintsWithoutTheCoinsForThePack) {
  GameSettings::SetCoins(250);
  GameSettings::SetHints(0);
  Shoot("popup-not-enough-hints.png", [] { PopupScreen::Instantiate(economy_popups::NotEnoughHintsPopup()); });
}

TEST_F(EconomyPopupsScreenshot, NotEnoughHintsWithTheCoinsForThePack) {
  GameSettings::SetCoins(1250);
  GameSettings::SetHints(0);
  Shoot("popup-not-enough-hints-affordable.png",
        [] { PopupScreen::Instantiate(economy_popups::NotEnoughHintsPopup()); });
}

TEST_F(EconomyPopupsScreenshot, RewardConfirmations) {
  for (const char* product : {"ingame-coins", "ingame-hints-pack", "reward-hints"}) {
    Shoot(std::string("popup-purchase-success-") + product + ".png",
          [product] { PopupPurchaseSuccess::Instantiate(economy_popups::PurchaseSuccessPopup(), product); });
  }
}

TEST_F(EconomyPopupsScreenshot, WaitingForAnAdvert) {
  Shoot("popup-ad-loading.png", [] { PopupScreen::Instantiate(economy_popups::AdLoadingScreen()); }, 360);
}

TEST_F(EconomyPopupsScreenshot, DailyReward) {
  Shoot("popup-daily-reward.png", [] { PopupScreen::Instantiate(economy_popups::DailyRewardPopup()); });
}

}  // namespace
