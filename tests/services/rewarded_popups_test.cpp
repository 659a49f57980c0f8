// The offer popups on the real advert path: the house network's advert, the
// ad manager's flags and the popups' own loading screen. What matters here is
// what the unit tests of either side cannot see: each watched advert grants
// exactly once, and the game is playing again once the popups are gone.
#include <gtest/gtest.h>

#include <type_traits>

#include <memory>
#include <vector>

#include "ads_fixture.h"
#include "core/game_manager.h"
#include "economy/popup_not_enough_coins.h"
#include "economy/popup_not_enough_hints.h"
#include "economy/popup_purchase_success.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "localization/translation_manager.h"
#include "localization/translation_scriptable_file.h"
#include "scenes/economy_popups.h"
#include "ui/sfx.h"
#include "ui/sfx_list.h"

using engine::FrameLoop;

namespace {

class RewardedPopupsTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    TranslationScriptableFile::SetInstance(nullptr);
    TranslationManager::Reset();
    SFXList::SetInstance(std::make_shared<SFXList>());
    engine::Node::Create("SFX")->AddComponent<SFX>();
    GameManager::SetGameState(GameState::Playing);
  }
  void TearDown() override {
    AdsFixture::TearDown();
    SFXList::SetInstance(nullptr);
    TranslationManager::Reset();
    TranslationScriptableFile::SetInstance(nullptr);
    GameManager::SetGameState(GameState::NoGame);
  }

  template <typename T>
  static std::vector<T*> OpenPopups() {
    std::vector<T*> out;
    for (T* popup : engine::SceneManager::SceneRoot()->GetComponentsInChildren<T>())
      if (!popup->IsClosed()) out.push_back(popup);
    return out;
  }

  // The advert of the request just made: shown, watched to the end or not, closed.
  void PlayAdvert(bool toTheEnd) {
    ASSERT_TRUE(RunUntilShowing());
    if (toTheEnd) FrameLoop::RunSeconds(network->settings().videoSeconds);
    PressClose();
    FrameLoop::RunFrames(2);  // the report lands, then is delivered
  }
};

TEST_F(RewardedPopupsTest, AHintAdvertGrantsOnceAndTheGamePlaysAgainAfterTheConfirmation) {
  GameSettings::SetHints(0);
  auto* popup = PopupScreen::Instantiate(economy_popups::NotEnoughHintsPopup());
  FrameLoop::RunFrame();
  popup->adsButton->Press();
  PlayAdvert(true);

  EXPECT_EQ(GameSettings::Hints(), GameSettings::WatchAdsHintsReward());
  EXPECT_TRUE(popup->IsClosed());
  EXPECT_TRUE(OpenPopups<PopupScreen>().size() == 1u && OpenPopups<PopupPurchaseSuccess>().size() == 1u)
      << "only the confirmation is left: the loading screen closed with the answer";
  FrameLoop::RunSeconds(SDKConstants::Ads::ADS_WAIT_TIMEOUT + 1);
  EXPECT_EQ(GameSettings::Hints(), GameSettings::WatchAdsHintsReward()) << "granted once";

  OpenPopups<PopupPurchaseSuccess>()[0]->closeButton->Press();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

TEST_F(RewardedPopupsTest, AnAdvertClosedEarlyLeavesThePopupOpenAndTheGamePlaysOnceItCloses) {
  GameSettings::SetHints(0);
  auto* popup = PopupScreen::Instantiate(economy_popups::NotEnoughHintsPopup());
  FrameLoop::RunFrame();
  popup->adsButton->Press();
  PlayAdvert(false);

  EXPECT_EQ(GameSettings::Hints(), 0);
  EXPECT_EQ(OpenPopups<PopupScreen>(), (std::vector<PopupScreen*>{popup}));
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  popup->closeButton->Press();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

TEST_F(RewardedPopupsTest, CoinAdvertsGrantOnceEachUntilNothingIsMissing) {
  GameSettings::SetCoins(0);
  const int reward = GameSettings::WatchAdsCoinsReward();
  auto* popup = PopupScreen::Instantiate(economy_popups::NotEnoughCoinsPopup());
  engine::Ref<std::remove_pointer_t<decltype(popup)>> popupRef(popup);
  popup->SetNeededCoins(reward + 1);
  FrameLoop::RunFrame();

  popup->adsButton->Press();
  PlayAdvert(true);
  EXPECT_EQ(GameSettings::Coins(), reward);
  EXPECT_FALSE(popup->IsClosed());
  OpenPopups<PopupPurchaseSuccess>()[0]->closeButton->Press();
  EXPECT_EQ(GameManager::GameState(), GameState::Paused) << "the coins popup is still open";

  popup->adsButton->Press();
  PlayAdvert(true);
  FrameLoop::RunSeconds(SDKConstants::Ads::ADS_WAIT_TIMEOUT + 1);
  EXPECT_EQ(GameSettings::Coins(), 2 * reward);
  // Closed, and by now gone: read it through a handle, never the raw pointer.
  EXPECT_TRUE(!popupRef || popupRef->IsClosed());
  OpenPopups<PopupPurchaseSuccess>()[0]->closeButton->Press();
  EXPECT_TRUE(OpenPopups<PopupScreen>().empty());
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

}  // namespace
