// Rewarded requests end to end: the facade, the ad manager's wait and flags,
// the house network's advert, and what each placement grants.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "ads_fixture.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/template.h"

using engine::FrameLoop;
using Strings = std::vector<std::string>;

namespace {

// Runs with the network's default settings; tests that need a refusal or a failure change them
// through network->settings().
class AdsRewardedTest : public AdsFixture {};

TEST_F(AdsRewardedTest, WatchedToTheEndGrantsCoinsThenCallsBackThenClosesTheLoadingScreen) {
  GameSettings::SetCoins(40);
  engine::Log::Capture log;
  Calls calls;
  // The balance is checked inside the callback, because a check after the call could not tell
  // whether the coins came before or after the caller was told.
  RewardedOffers::Show(RewardedOffer::CoinsReward, LoadingScreen(calls), [&](bool watched) {
    OnClosed(calls)(watched);
    EXPECT_EQ(GameSettings::Coins(), 140) << "granted before the caller hears of it";
  }, OnLoaded(calls));
  // No frame has run yet, so the loading screen must open within Show() itself.
  EXPECT_EQ(calls.order, (Strings{"loading shown"}));

  // The first advert loads one second after the network started.
  ASSERT_TRUE(RunUntilShowing());
  EXPECT_EQ(network->ShowingPlacement(), "coins-reward");
  FrameLoop::RunFrame();  // the request sees it loaded on its next test
  EXPECT_EQ(calls.order, (Strings{"loading shown", "loaded"}));

  FrameLoop::RunSeconds(network->settings().videoSeconds);
  EXPECT_TRUE(network->Overlay()->WatchedToEnd());
  EXPECT_EQ(calls.closed, 0) << "nothing until the player closes the advert";
  PressClose();
  EXPECT_EQ(calls.closed, 0) << "the close report arrives off the frame loop";
  FrameLoop::RunFrame();  // the ad manager's step takes the report

  EXPECT_EQ(calls.order, (Strings{"loading shown", "loaded", "watched", "loading closed"}));
  EXPECT_EQ(GameSettings::Coins(), 140);
  EXPECT_TRUE(log.Contains("ADS>: FINISHED REWARDED, WATCHED: True"));
  EXPECT_TRUE(log.Contains("ADS>: CALLED ON FINISH REWARDED"));
  // Four seconds is longer than the three a request waits for an advert, so a timeout that still
  // answered would be counted here.
  FrameLoop::RunSeconds(4);
  EXPECT_EQ(calls.closed, 1) << "answered once, though the wait also ended";
}

TEST_F(AdsRewardedTest, TheCoinGrantAddsAsEveryCoinGainDoes) {
  struct Case {
    int coins, reward, expected;
  };
  const Case cases[] = {
      {40, 100, 140},
      {std::numeric_limits<int>::max() - 10, 100, std::numeric_limits<int>::max()},  // no wrap to a debt
      {40, -50, 40},  // a broken tuning value takes nothing away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    GameSettings::SetCoins(c.coins);
    GameSettings::SetWatchAdsCoinsReward(c.reward);
    // Called directly, without an advert, so that only the sum is tested. With 10 coins of room
    // left, adding 100 stops at the largest int.
    RewardedOffers::Grant(RewardedOffer::CoinsReward);
    EXPECT_EQ(GameSettings::Coins(), c.expected);
  }
}

TEST_F(AdsRewardedTest, ClosedEarlyGrantsNothing) {
  const int hints = GameSettings::Hints();
  Calls calls;
  RewardedOffers::Show(RewardedOffer::IngameHints, LoadingScreen(calls), OnClosed(calls));
  ASSERT_TRUE(RunUntilShowing());
  FrameLoop::RunSeconds(2);
  // With two seconds watched and more than 2.5 left, the close that follows is clearly an early
  // one.
  EXPECT_GT(network->Overlay()->Remaining(), 2.5f);
  PressClose();
  FrameLoop::RunFrames(2);
  // There is no "loaded" entry because this request was given no loaded callback, not because the
  // advert failed to load.
  EXPECT_EQ(calls.order, (Strings{"loading shown", "not watched", "loading closed"}));
  EXPECT_EQ(GameSettings::Hints(), hints);
  // Half a second of frames, enough for the overlay to fade out and switch its node off.
  FrameLoop::RunFrames(30);
  EXPECT_FALSE(network->Overlay()->node()->activeSelf()) << "the advert faded out and hid";
}

TEST_F(AdsRewardedTest, WatchedHintsAdvertGivesOneHint) {
  const int hints = GameSettings::Hints();
  Calls calls;
  // A null loading screen is accepted: the request runs and answers without one.
  RewardedOffers::Show(RewardedOffer::IngameHints, nullptr, OnClosed(calls));
  ASSERT_TRUE(RunUntilShowing());
  FrameLoop::RunSeconds(network->settings().videoSeconds);
  PressClose();
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(calls.lastWatched);
  EXPECT_EQ(GameSettings::Hints(), hints + 1);
}

// Nothing loads within three seconds of frame time: the request gives up.
class AdsNoFillTest : public AdsFixture {
 protected:
  // The fixture calls this from SetUp(), when the object is fully built, so the override is in
  // force before the network is created.
  HouseAdNetwork::Settings NetworkSettings() const override {
    HouseAdNetwork::Settings s;
    s.fill = false;
    return s;
  }
};

TEST_F(AdsNoFillTest, NoAdvertWithinTheTimeoutAnswersFalseOnceAndHides) {
  Calls calls;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, LoadingScreen(calls), OnLoaded(calls), OnClosed(calls));
  // Stops 0.05 s short of the limit; the next 0.1 s ends 0.05 s past it. The two checks together
  // pin the timeout to that gap.
  FrameLoop::RunSeconds(SDKConstants::Ads::ADS_WAIT_TIMEOUT - 0.05f);
  EXPECT_EQ(calls.order, (Strings{"loading shown"})) << "still waiting just before the timeout";
  FrameLoop::RunSeconds(0.1f);
  EXPECT_EQ(calls.order, (Strings{"loading shown", "not loaded", "not watched", "loading closed"}));

  // The request was withdrawn: an advert that loads later is not shown.
  network->settings().fill = true;
  // No new request is made, yet an advert loads in this time, because the network keeps trying by
  // itself. The withdrawn request must not pick it up.
  FrameLoop::RunSeconds(5);
  EXPECT_TRUE(network->IsLoaded(AdNetwork::REWARDED_VIDEO));
  EXPECT_FALSE(network->IsShowing());
  EXPECT_EQ(calls.closed, 1);
}

// The advert takes longer to load than a request waits.
class AdsSlowLoadTest : public AdsFixture {
 protected:
  HouseAdNetwork::Settings NetworkSettings() const override {
    HouseAdNetwork::Settings s;
    // Loading takes 10 s while a request waits about 3 s, so the request always ends first.
    s.loadSeconds = 10;
    return s;
  }
};

TEST_F(AdsSlowLoadTest, AdvertLoadingAfterTheTimeoutIsNotShown) {
  Calls calls;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, nullptr, OnLoaded(calls), OnClosed(calls));
  FrameLoop::RunSeconds(3.1f);
  EXPECT_EQ(calls.order, (Strings{"not loaded", "not watched"}));
  // Brings the total to 11.1 s, past the 10 s of loading, so the advert is ready and its absence
  // from the screen means something.
  FrameLoop::RunSeconds(8);
  EXPECT_TRUE(network->IsLoaded(AdNetwork::REWARDED_VIDEO));
  EXPECT_FALSE(network->IsShowing());
  EXPECT_EQ(calls.closed, 1);
}

TEST_F(AdsRewardedTest, PlacementTheNetworkCannotShowIsAnsweredInTheSameCall) {
  network->settings().disabledPlacements = {"unlock-gallery-room"};
  int rooms = 0;
  // Refers to a local counter through a static hook; the fixture's TearDown() clears the hook.
  RewardedOffers::unlockGalleryRoom = [&] { ++rooms; };
  Calls calls;
  RewardedOffers::Show(RewardedOffer::UnlockGalleryRoom, LoadingScreen(calls), OnClosed(calls), OnLoaded(calls));
  // The whole exchange is complete before any frame runs. A blocked placement does not use up the
  // waiting time.
  EXPECT_EQ(calls.order, (Strings{"loading shown", "not loaded", "not watched", "loading closed"}));
  // Long enough for an advert to load and for the wait to run out, either of which could have led
  // to a second answer or a late show.
  FrameLoop::RunSeconds(4);
  EXPECT_EQ(calls.closed, 1);
  EXPECT_EQ(rooms, 0);
  EXPECT_FALSE(network->IsShowing());
}

TEST_F(AdsRewardedTest, ShowFailureIsAnsweredFalseOnTheNextFrameAndOnlyOnce) {
  // The advert must be loaded first, so that Show() reaches the failing show at once and does not
  // sit waiting for a load.
  FrameLoop::RunSeconds(1.1f);
  ASSERT_TRUE(network->IsLoaded(AdNetwork::REWARDED_VIDEO));
  network->settings().failNextShow = true;
  Calls calls;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, LoadingScreen(calls), nullptr, OnClosed(calls));
  EXPECT_EQ(calls.closed, 0) << "the report comes from the network's thread, never within the call";
  FrameLoop::RunFrame();
  EXPECT_EQ(calls.order, (Strings{"loading shown", "not watched", "loading closed"}));
  FrameLoop::RunSeconds(4);  // the wait runs out too, and stays quiet
  EXPECT_EQ(calls.closed, 1);
}

TEST_F(AdsRewardedTest, KeepPlayingCallsTheCallerThenGivesTheLifeThenClosesTheLoadingScreen) {
  Calls calls;
  // Writes into the same list as the callbacks, so the order of the life among the other steps can
  // be checked.
  Ads::RewardedKeepPlaying::restoreLifeAndResume = [&] { calls.order.push_back("life back, level resumed"); };
  RewardedOffers::Show(RewardedOffer::KeepPlaying, LoadingScreen(calls), OnClosed(calls));
  ASSERT_TRUE(RunUntilShowing());
  FrameLoop::RunSeconds(network->settings().videoSeconds);
  PressClose();
  FrameLoop::RunFrames(2);
  // The caller hears first and the life follows, the reverse of the coins offer, where the grant
  // comes before the callback.
  EXPECT_EQ(calls.order, (Strings{"loading shown", "watched", "life back, level resumed", "loading closed"}));
}

TEST_F(AdsRewardedTest, KeepPlayingNotWatchedGivesNoLife) {
  Calls calls;
  Ads::RewardedKeepPlaying::restoreLifeAndResume = [&] { calls.order.push_back("life back, level resumed"); };
  // Goes to the facade directly and not through RewardedOffers, so the rule that an unwatched
  // advert gives no life is checked in the class itself.
  Ads::RewardedKeepPlaying().Show(RewardedOffers::KEEP_PLAYING, nullptr, nullptr, OnClosed(calls));
  ASSERT_TRUE(RunUntilShowing());
  PressClose();
  FrameLoop::RunFrames(2);
  EXPECT_EQ(calls.order, (Strings{"not watched"}));
}

TEST_F(AdsRewardedTest, KeepPlayingWithoutAPlayControllerOnlyWarns) {
  engine::Log::Capture log;
  // Reports a watched advert while nothing is assigned to restoreLifeAndResume; the missing hook
  // must end in a warning and not in a call.
  Ads::RewardedKeepPlaying::OnClosedKeepPlaying(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "restoreLifeAndResume"));
}

TEST_F(AdsRewardedTest, DevelopmentBuildSucceedsAtOnceWithoutLoadingScreen) {
  engine::Application::SetDevelopmentBuild(true);
  GameSettings::SetCoins(0);
  Calls calls;
  RewardedOffers::Show(RewardedOffer::CoinsReward, LoadingScreen(calls), OnClosed(calls), OnLoaded(calls));
  // No frame is run in this test: both answers, and the coins, must arrive within the call.
  EXPECT_EQ(calls.order, (Strings{"loaded", "watched"}));
  EXPECT_EQ(GameSettings::Coins(), GameSettings::WatchAdsCoinsReward());
  EXPECT_FALSE(network->IsShowing());
}

TEST_F(AdsRewardedTest, ANewRequestTakesOverTheReceiver) {
  Calls first, second;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, nullptr, nullptr, OnClosed(first));
  ASSERT_TRUE(RunUntilShowing());
  // A second request while the first advert shows: the network refuses to
  // show another, and the close of the one on screen answers the newer request.
  Ads::Rewarded().Show(RewardedOffers::INGAME_HINTS, nullptr, nullptr, OnClosed(second));
  FrameLoop::RunSeconds(network->settings().videoSeconds);
  PressClose();
  FrameLoop::RunFrames(2);
  // The replaced request gets no answer at all, not even false, so a caller must not count on
  // hearing back once another request has started.
  EXPECT_EQ(first.closed, 0);
  EXPECT_EQ(second.order, (Strings{"watched"}));
}

TEST_F(AdsRewardedTest, WithoutTheManagerEveryRequestIsAnsweredFalse) {
  // Removed at once and not at the end of a frame, so that the request below already finds no
  // manager.
  engine::Node::DestroyImmediate(AdsManager::activeInstance()->node());
  engine::Log::Capture log;
  Calls calls;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, LoadingScreen(calls), OnLoaded(calls), OnClosed(calls));
  // Even this failure goes through the full sequence, so the caller is answered and its loading
  // screen does not stay open.
  EXPECT_EQ(calls.order, (Strings{"loading shown", "not loaded", "not watched", "loading closed"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AdsManager::Init"));
}

TEST_F(AdsRewardedTest, InitTwiceKeepsOneManagerThatSurvivesSceneLoads) {
  AdsManager* manager = AdsManager::activeInstance();
  AdsManager::Init();
  EXPECT_EQ(AdsManager::activeInstance(), manager);
  EXPECT_EQ(manager->node()->name(), "AdsManager");
  EXPECT_FALSE(network->SmartBanners());
  EXPECT_TRUE(engine::Node::Find("AdsManager"));
  // Being under the persistent root is what keeps the manager alive when a scene is replaced.
  EXPECT_TRUE(manager->node()->IsChildOf(engine::SceneManager::PersistentRoot()));
}

// A popup template as the game's screens pass it: a copy is made for the
// request and closed with its answer.
class FakePopup : public engine::Component {
 public:
  void Close() { engine::Node::Destroy(node()); }
};

TEST_F(AdsRewardedTest, APopupTemplateServesAsLoadingScreen) {
  int made = 0;
  // Counts the copies made from the template, to show that one request makes exactly one.
  engine::Template<FakePopup> loading([&](engine::Node* parent) {
    ++made;
    return engine::Node::Create("Loading", parent)->AddComponent<FakePopup>();
  });
  Calls calls;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, loading, nullptr, OnClosed(calls));
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(engine::Node::Find("Loading"));
  ASSERT_TRUE(RunUntilShowing());
  // Closed without watching to the end: the popup has to go away after a false answer just as
  // after a true one.
  PressClose();
  FrameLoop::RunFrames(3);
  EXPECT_EQ(calls.closed, 1);
  EXPECT_FALSE(engine::Node::Find("Loading"));
}

// --- The flags: reports from another thread reach the game on the frame loop ---

class AdsFlagsTest : public AdsFixture {};

TEST_F(AdsFlagsTest, AReportFromAnotherThreadIsDeliveredOnTheNextFrameOnTheMainThread) {
  AdsManager* manager = AdsManager::activeInstance();
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::pair<bool, std::thread::id>> delivered;
  AdsManager::SetOnRewardedVideoClosed([&](bool watched) { delivered.push_back({watched, std::this_thread::get_id()}); });

  // Joining before the checks makes the result independent of thread timing: the flags are set for
  // certain, and no frame has run to deliver them.
  std::thread([manager] { manager->onRewardedVideoClosed(true); }).join();
  EXPECT_TRUE(manager->finishedRewarded());
  EXPECT_TRUE(manager->watchedFullAd());
  EXPECT_TRUE(delivered.empty()) << "the report only set flags";

  FrameLoop::RunFrame();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(delivered[0].first);
  EXPECT_EQ(delivered[0].second, mainThread);
  EXPECT_FALSE(manager->finishedRewarded()) << "cleared when delivered";
  FrameLoop::RunFrames(3);
  EXPECT_EQ(delivered.size(), 1u) << "delivered once";

  // Follows a watched report on purpose: a watched flag left over from the first delivery would
  // make this failure read as true.
  std::thread([manager] { manager->onRewardedVideoShowFailed(); }).join();
  FrameLoop::RunFrame();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_FALSE(delivered[1].first) << "a failed show reads as not watched";
}

TEST_F(AdsFlagsTest, InterstitialEndsAndLogOnlyReportsFromAnotherThread) {
  AdsManager* manager = AdsManager::activeInstance();
  int interstitialEnds = 0;
  AdsManager::SetOnInterstitialClosed([&] { ++interstitialEnds; });
  engine::Log::Capture log;
  // Mixes one report that must reach the game with three that are only logged, so a flag set by
  // the wrong one would show.
  std::thread([manager] {
    manager->onInterstitialShowFailed();
    manager->onRewardedVideoLoaded(true);
    manager->onRewardedVideoExpired();
    manager->onBannerShown();
  }).join();
  EXPECT_EQ(interstitialEnds, 0);
  FrameLoop::RunFrame();
  EXPECT_EQ(interstitialEnds, 1);
  for (const char* line : {"ADS>: FINISHED INTERSTITIAL: Interstitial ShowFailed", "ADS>: CALLED ON FINISH INTERSTITIAL",
                           "ADS>: Rewarded Loaded: precache True", "ADS>: Rewarded expired", "ADS>: BannerShown"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_FALSE(manager->finishedRewarded()) << "log-only reports set no flag";
}

TEST_F(AdsFlagsTest, HouseNetworkReportsArriveOnItsOwnThread) {
  Calls calls;
  std::thread::id answeredOn;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, nullptr, nullptr, [&](bool watched) {
    answeredOn = std::this_thread::get_id();
    OnClosed(calls)(watched);
  });
  ASSERT_TRUE(RunUntilShowing());
  PressClose();
  FrameLoop::RunFrames(2);
  ASSERT_EQ(calls.closed, 1);
  // A default thread id stands for no thread, so this shows that a report was really made; the
  // next check shows that it was made off the main thread.
  EXPECT_NE(network->ReportThreadId(), std::thread::id());
  EXPECT_NE(network->ReportThreadId(), std::this_thread::get_id());
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

// Without the end-of-frame wait, a report lands whenever its thread gets to
// it, and is delivered on the first frame after that.
class AdsLooseTimingTest : public AdsFixture {
 protected:
  HouseAdNetwork::Settings NetworkSettings() const override {
    HouseAdNetwork::Settings s;
    // Turns off the wait that otherwise lets a report land before the frame ends, so the test has
    // to wait for the report itself.
    s.deliverBeforeFrameEnd = false;
    return s;
  }
};

TEST_F(AdsLooseTimingTest, AReportLandingBetweenFramesIsDeliveredOnTheNextOne) {
  Calls calls;
  Ads::Rewarded().Show(RewardedOffers::COINS_REWARD, nullptr, nullptr, OnClosed(calls));
  ASSERT_TRUE(RunUntilShowing());
  PressClose();
  // Blocks until the report has landed. No frame runs meanwhile, so the flag is up while the
  // caller has still heard nothing.
  ASSERT_TRUE(network->WaitForReports());
  EXPECT_TRUE(AdsManager::activeInstance()->finishedRewarded());
  EXPECT_EQ(calls.closed, 0);
  FrameLoop::RunFrame();
  EXPECT_EQ(calls.closed, 1);
}

// --- Interstitials are continuation points ---

TEST_F(AdsRewardedTest, InterstitialRunsItsCallbackBeforeReturningAndShowsNothing) {
  Calls calls;
  bool continued = false;
  Ads::Interstitial::Show(LoadingScreen(calls), Ads::Interstitial::NEW_GAME, [&] { continued = true; });
  // Checked with no frame in between, since the game continues from this callback and must not
  // depend on a later step.
  EXPECT_TRUE(continued);
  Ads::Interstitial::Show(LoadingScreen(calls));  // no callback: nothing at all
  EXPECT_TRUE(calls.order.empty()) << "no loading screen for interstitials";
  EXPECT_FALSE(network->IsShowing());
}

}  // namespace
