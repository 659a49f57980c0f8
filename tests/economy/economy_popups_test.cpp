// The ways out of the offer popups, on the game's own popup templates: the
// advert for coins until nothing is missing, the hint pack for coins (or the
// not-enough-coins popup above when they are short), the advert for a hint,
// and the confirmation that follows each reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "economy/economy_fixture.h"
#include "economy/game_settings.h"
#include "economy/popup_not_enough_coins.h"
#include "economy/popup_not_enough_hints.h"
#include "economy/popup_purchase_success.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "scenes/economy_popups.h"
#include "services/ads.h"

using engine::FrameLoop;
using engine::Label;
using engine::Node;

namespace {

// Adverts on demand: each request waits until the test finishes it.
class FakeRewardedAds : public Ads::IRewardedAds {
 public:
  // What Show was given, kept so that the test decides when the advert ends and how.
  struct Request {
    std::string placement;
    Ads::ClosedCallback onClosed;
    Ads::LoadingScreen::Closer closeLoading;
  };
  std::vector<Request> requests;

  // Reports the advert as loaded straight away and opens the loading screen, but grants nothing:
  // the closing callback waits in requests. loadingShown goes up only when the caller passed a
  // usable loading screen.
  void Show(std::string_view placement, const Ads::LoadingScreen& loadingScreen, Ads::LoadedCallback onLoaded,
            Ads::ClosedCallback onClosed) override {
    if (onLoaded) onLoaded(true);
    requests.push_back({std::string(placement), std::move(onClosed), loadingScreen.Open()});
    loadingShown += loadingScreen ? 1 : 0;
  }
  // The player closes the advert, having watched it to the end or not.
  void Finish(bool fullyWatched) {
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_FALSE(requests.empty());
    // Takes the newest request, and removes it from the list before its callback runs, so a
    // callback that asks for another advert can add to the list without disturbing this one.
    Request request = std::move(requests.back());
    requests.pop_back();
    if (request.onClosed) request.onClosed(fullyWatched);
    // The loading screen closes after the callback, so it is still open while the reward is
    // granted.
    request.closeLoading();
  }
  int loadingShown = 0;
};

// Opens popups from the game's templates with the fake adverts plugged in, and finds what they
// open in turn by searching the scene.
class EconomyPopupsTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ads = std::make_shared<FakeRewardedAds>();
  }

  template <typename T>
  static std::vector<T*> Open() {
    // Skips closed popups, so one that is still attached to the scene is not mistaken for an open
    // one.
    std::vector<T*> out;
    for (T* popup : engine::SceneManager::SceneRoot()->GetComponentsInChildren<T>())
      if (!popup->IsClosed()) out.push_back(popup);
    return out;
  }
  static std::vector<PopupPurchaseSuccess*> Confirmations() { return Open<PopupPurchaseSuccess>(); }

  PopupNotEnoughCoins* OpenCoinsPopup(int missing) {
    auto* popup = PopupScreen::Instantiate(economy_popups::NotEnoughCoinsPopup());
    // Set before the first frame and before a button can be pressed, so requests go to the fake
    // and not to the real advert path.
    popup->rewardedAds = ads;
    popup->SetNeededCoins(missing);
    FrameLoop::RunFrame();
    return popup;
  }
  PopupNotEnoughHints* OpenHintsPopup() {
    auto* popup = PopupScreen::Instantiate(economy_popups::NotEnoughHintsPopup());
    popup->rewardedAds = ads;
    FrameLoop::RunFrame();
    return popup;
  }

  std::shared_ptr<FakeRewardedAds> ads;
};

TEST_F(EconomyPopupsTest, CoinsPopupAdvertsLowerTheMissingAmountUntilNothingIsMissing) {
  GameSettings::SetCoins(50);
  // Started before the popup opens, because its opening sound is checked too.
  engine::Log::Capture capture;
  PopupNotEnoughCoins* popup = OpenCoinsPopup(150);
  EXPECT_EQ(Played(capture, "not-enough-coins"), 1u);
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  EXPECT_EQ(popup->neededCoinsText->text, "-150");
  EXPECT_EQ(popup->adsButton->node()->FindChild("Content/Caption")->GetComponent<Label>()->text, "Get 100 coins");

  popup->adsButton->Press();
  // An ASSERT, since the next line indexes the list.
  ASSERT_EQ(ads->requests.size(), 1u);
  EXPECT_EQ(ads->requests[0].placement, "coins-reward");
  EXPECT_EQ(ads->loadingShown, 1);
  ads->Finish(true);
  EXPECT_EQ(GameSettings::Coins(), 150);
  EXPECT_EQ(Played(capture, "coins-earned"), 1u);
  // One advert pays 100 coins, so the missing amount drops from 150 to 50 and the popup stays
  // open.
  EXPECT_EQ(popup->neededCoins, 50);
  EXPECT_EQ(popup->neededCoinsText->text, "-50");
  EXPECT_FALSE(popup->IsClosed());
  ASSERT_EQ(Confirmations().size(), 1u);
  EXPECT_EQ(Confirmations()[0]->description->text, "100 coins");
  // Closed here so that the single confirmation found after the second advert can only be the new
  // one.
  Confirmations()[0]->closeButton->Press();

  // Another 100 coins cover the remaining 50, so this time the popup closes itself.
  popup->adsButton->Press();
  ads->Finish(true);
  EXPECT_EQ(GameSettings::Coins(), 250);
  EXPECT_TRUE(popup->IsClosed());
  EXPECT_EQ(Confirmations().size(), 1u);  // the second reward is confirmed too
  Confirmations()[0]->closeButton->Press();
  // Play resumes only now that both the popup and its confirmations are closed.
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

TEST_F(EconomyPopupsTest, AnAdvertNotWatchedToTheEndGrantsNothing) {
  GameSettings::SetCoins(50);
  PopupNotEnoughCoins* coins = OpenCoinsPopup(150);
  coins->adsButton->Press();
  // False means the player left early: the balance, the missing amount and the popup all stay as
  // they were.
  ads->Finish(false);
  EXPECT_EQ(GameSettings::Coins(), 50);
  EXPECT_EQ(coins->neededCoinsText->text, "-150");
  EXPECT_FALSE(coins->IsClosed());
  // Closed before the same check is made on the hints popup.
  coins->closeButton->Press();

  GameSettings::SetHints(0);
  PopupNotEnoughHints* hints = OpenHintsPopup();
  hints->adsButton->Press();
  ads->Finish(false);
  EXPECT_EQ(GameSettings::Hints(), 0);
  EXPECT_FALSE(hints->IsClosed());
  EXPECT_TRUE(Confirmations().empty());
}

TEST_F(EconomyPopupsTest, CoinsPopupHasNoOfferToBuy) {
  GameSettings::SetCoins(50);
  PopupNotEnoughCoins* popup = OpenCoinsPopup(150);
  // Called directly rather than through a button; on this popup it spends nothing, asks for no
  // advert and does not close it.
  popup->OnClickBuy();
  EXPECT_EQ(GameSettings::Coins(), 50);
  EXPECT_TRUE(ads->requests.empty());
  EXPECT_FALSE(popup->IsClosed());
}

TEST_F(EconomyPopupsTest, TheBuyLabelShowsWhetherThePackIsAffordable) {
  GameSettings::SetHints(0);
  // One coin short of the pack's price of 1000; the second half uses exactly 1000, which must
  // count as enough.
  GameSettings::SetCoins(999);
  PopupNotEnoughHints* popup = OpenHintsPopup();
  ASSERT_TRUE(popup->buyText);
  EXPECT_EQ(popup->buyText->text, "3 hints\n1000");
  const engine::Color red = PopupNotEnoughHints::CANNOT_AFFORD_COLOR;
  EXPECT_EQ(popup->buyText->color, red);
  EXPECT_NEAR(red.r, 0.7f, 1e-6);
  EXPECT_NEAR(red.a, 0.5f, 1e-6);
  popup->closeButton->Press();

  GameSettings::SetCoins(1000);
  popup = OpenHintsPopup();
  EXPECT_EQ(popup->buyText->color, popup->buyTextDefaultColor);
  // Without this, the check above would also pass if both states had the same colour.
  EXPECT_NE(popup->buyTextDefaultColor, red);
  GameSettings::SetCoins(10);  // coins going while it is open repaint it
  EXPECT_EQ(popup->buyText->color, red);
}

TEST_F(EconomyPopupsTest, BuyingTheHintPackWithEnoughCoins) {
  GameSettings::SetHints(0);
  GameSettings::SetCoins(1200);
  PopupNotEnoughHints* popup = OpenHintsPopup();
  // Started after the popup has opened, so only the sounds of the purchase itself are counted.
  engine::Log::Capture capture;
  popup->buyButton->Press();
  // 1200 - 1000 leaves 200, and the pack adds 3 hints.
  EXPECT_EQ(GameSettings::Coins(), 200);
  EXPECT_EQ(GameSettings::Hints(), 3);
  EXPECT_EQ(Played(capture, "coins-earned"), 0u);  // spending is silent
  EXPECT_TRUE(popup->IsClosed());
  ASSERT_EQ(Confirmations().size(), 1u);
  EXPECT_EQ(Confirmations()[0]->description->text, "3 hints");
  EXPECT_EQ(Played(capture, "successful-purchase"), 1u);
  // Paused until the confirmation closes too.
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  Confirmations()[0]->closeButton->Press();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

TEST_F(EconomyPopupsTest, TooFewCoinsForThePackOpensTheCoinsPopupAbove) {
  GameSettings::SetHints(0);
  GameSettings::SetCoins(850);
  // The pack costs 1000, so with 850 coins 150 are missing; that number has to reach the coins
  // popup.
  PopupNotEnoughHints* hints = OpenHintsPopup();
  hints->buyButton->Press();
  EXPECT_EQ(GameSettings::Coins(), 850);
  EXPECT_EQ(GameSettings::Hints(), 0);
  EXPECT_FALSE(hints->IsClosed());
  // Gives the newly opened popup a frame before it is looked up.
  FrameLoop::RunFrame();
  std::vector<PopupNotEnoughCoins*> coinsPopups;
  // The two popup types are related by inheritance, as comparing their pointers requires, so the
  // search may return the hints popup as well; it is left out here.
  for (PopupNotEnoughCoins* p : Open<PopupNotEnoughCoins>())
    if (p != hints) coinsPopups.push_back(p);
  ASSERT_EQ(coinsPopups.size(), 1u);
  PopupNotEnoughCoins* coins = coinsPopups[0];
  EXPECT_EQ(coins->neededCoins, 150);
  EXPECT_EQ(coins->neededCoinsText->text, "-150");

  // Two adverts later the pack is affordable and the coins popup has gone.
  for (int i = 0; i < 2; ++i) {
    coins->adsButton->Press();
    ads->Finish(true);
  }
  EXPECT_TRUE(coins->IsClosed());
  EXPECT_EQ(GameSettings::Coins(), 1050);
  // The hints popup stayed open underneath and must repaint its price when the balance rises past
  // 1000.
  EXPECT_EQ(hints->buyText->color, hints->buyTextDefaultColor);
  // Clears the advert confirmations first, as each open one would keep the game paused at the end.
  for (PopupPurchaseSuccess* c : Confirmations()) c->Close();
  hints->buyButton->Press();
  EXPECT_EQ(GameSettings::Hints(), 3);
  // 1050 - 1000 leaves 50.
  EXPECT_EQ(GameSettings::Coins(), 50);
  for (PopupPurchaseSuccess* c : Confirmations()) c->Close();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
}

TEST_F(EconomyPopupsTest, AnAdvertForOneHint) {
  GameSettings::SetHints(0);
  GameSettings::SetCoins(0);
  PopupNotEnoughHints* popup = OpenHintsPopup();
  popup->adsButton->Press();
  ASSERT_EQ(ads->requests.size(), 1u);
  // The hints popup asks for its own placement, not the "coins-reward" one used by the coins
  // popup.
  EXPECT_EQ(ads->requests[0].placement, "ingame-hints");
  ads->Finish(true);
  EXPECT_EQ(GameSettings::Hints(), 1);
  EXPECT_EQ(GameSettings::Coins(), 0);
  // A single hint is the whole reward, so one finished advert closes the popup, unlike the coins
  // popup, which may need several.
  EXPECT_TRUE(popup->IsClosed());
  ASSERT_EQ(Confirmations().size(), 1u);
  EXPECT_EQ(Confirmations()[0]->description->text, "One free hint");
}

TEST_F(EconomyPopupsTest, InADevelopmentBuildTheRealAdvertPathGrantsAtOnce) {
  // The fixture puts the earlier setting back when the test ends.
  engine::Application::SetDevelopmentBuild(true);
  GameSettings::SetCoins(0);
  // Built by hand because OpenCoinsPopup would plug in the fake adverts. With rewardedAds left as
  // it is, the press grants the 100 coins at once, which covers the 100 missing and closes the
  // popup.
  auto* popup = PopupScreen::Instantiate(economy_popups::NotEnoughCoinsPopup());
  popup->SetNeededCoins(100);
  FrameLoop::RunFrame();
  popup->adsButton->Press();
  EXPECT_EQ(GameSettings::Coins(), 100);
  EXPECT_TRUE(popup->IsClosed());
}

TEST_F(EconomyPopupsTest, TheConfirmationShowsTheProductOrElseItsId) {
  struct Case {
    std::string id;
    std::string text;
    bool picture;
  };
  GameSettings::SetWatchAdsCoinsReward(120);
  // The first row shows the tuned reward of 120. The last id is no known product, so the popup
  // falls back to the id as its text, with no picture and no sound.
  for (const Case& c : {Case{"ingame-coins", "120 coins", true}, Case{"ingame-hints-pack", "3 hints", true},
                        Case{"reward-hints", "One free hint", true}, Case{"gold-bars", "gold-bars", false}}) {
    SCOPED_TRACE(c.id);
    // A new capture for each row, so the sound count below belongs to that product alone.
    engine::Log::Capture capture;
    PopupPurchaseSuccess* popup = PopupPurchaseSuccess::Instantiate(economy_popups::PurchaseSuccessPopup(), c.id);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->description->text, c.text);
    EXPECT_EQ(popup->icon->enabled(), c.picture);
    EXPECT_EQ(popup->icon->sprite != nullptr, c.picture);
    EXPECT_EQ(Played(capture, "successful-purchase"), c.picture ? 1u : 0u);
    popup->Close();
  }
  // An unknown id gives an empty result, which is what leads to the fallback shown above.
  EXPECT_FALSE(PopupPurchaseSuccess::GetProd("gold-bars"));
  const auto coins = PopupPurchaseSuccess::GetProd("ingame-coins");
  ASSERT_TRUE(coins);
  EXPECT_EQ(coins->translationId, "num-coins");
  // The item keeps the text as filled; only the label drops the empty last line.
  EXPECT_EQ(PopupPurchaseSuccess::GetProd("ingame-hints-pack")->text, "3 hints\n");
}

// Uses a bare template with an image that has no sprite, to show that a missing picture does not
// cost the product its text.
TEST_F(EconomyPopupsTest, AKnownProductWithoutAPictureShowsItsTextAlone) {
  PopupPurchaseSuccess* popup = PopupPurchaseSuccess::Instantiate(
      engine::Template<PopupPurchaseSuccess>([](Node* parent) {
        Node* root = Node::Create("Bare", parent);
        // Kept inactive while the components are added and the popup's fields are set, so that it
        // becomes active only once icon and description are in place.
        root->SetActive(false);
        auto* p = root->AddComponent<PopupPurchaseSuccess>();
        Node* icon = Node::Create("Icon", root);
        p->icon = icon->AddComponent<engine::Image>();
        p->description = Node::Create("Text", root)->AddComponent<Label>();
        root->SetActive(true);
        return p;
      }),
      "reward-hints");
  EXPECT_EQ(popup->description->text, "One free hint");
  // The image is switched off rather than left enabled without a sprite.
  EXPECT_FALSE(popup->icon->enabled());
}

}  // namespace
