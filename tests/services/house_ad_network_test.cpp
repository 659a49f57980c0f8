// The house network as a player meets it: a full-screen advert over the
// game that counts down, takes every tap, and closes by its button. Also
// the network's own rules (loading, refusals, retries) and a look at the
// advert in a headless screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "ads_fixture.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_draw_pass.h"
#include "support/headless.h"

using engine::Color;
using engine::FrameLoop;
using engine::Node;

namespace {

class HouseAdNetworkTest : public AdsFixture {};

TEST_F(HouseAdNetworkTest, LoadsAfterInitializationAndOnlyForRewardedVideo) {
  EXPECT_TRUE(network->IsInitialized(AdNetwork::REWARDED_VIDEO));
  EXPECT_FALSE(network->IsLoaded(AdNetwork::REWARDED_VIDEO));
  // The extra 0.02 s is a little over one frame at 60 a second, so the check does not sit exactly
  // on the moment loading ends.
  FrameLoop::RunSeconds(network->settings().loadSeconds + 0.02f);
  EXPECT_TRUE(network->IsLoaded(AdNetwork::REWARDED_VIDEO));
  EXPECT_TRUE(network->CanShow(AdNetwork::REWARDED_VIDEO, "coins-reward"));
  // No interstitial or banner inventory in the house.
  EXPECT_FALSE(network->CanShow(AdNetwork::INTERSTITIAL, "game-over-interstitial"));
  EXPECT_FALSE(network->Show(AdNetwork::BANNER, "any"));
  EXPECT_FALSE(network->IsLoaded(AdNetwork::INTERSTITIAL));
}

TEST_F(HouseAdNetworkTest, WithoutKeyItStaysOff) {
  // A second network, since the fixture's own is already initialized when a test starts.
  HouseAdNetwork other;
  engine::Log::Capture log;
  other.Initialize("", SDKConstants::Ads::ADS_TYPE, true);
  EXPECT_FALSE(other.IsInitialized(AdNetwork::REWARDED_VIDEO));
  EXPECT_FALSE(other.CanShow(AdNetwork::REWARDED_VIDEO, "coins-reward"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no app key"));
}

TEST_F(HouseAdNetworkTest, CountsDownInRealSecondsWhateverTheGameClock) {
  // At a quarter of normal speed, two seconds of frames move the game clock by just half a second.
  // The label must still fall from 5 to 3, which it can do only on unscaled time.
  engine::Time::SetTimeScale(0.25f);
  ASSERT_TRUE(network->Show(AdNetwork::REWARDED_VIDEO, "coins-reward"));
  ASSERT_TRUE(RunUntilShowing());
  auto* overlay = network->Overlay();
  FrameLoop::RunFrame();
  EXPECT_EQ(overlay->CountdownLabel()->text, "Reward in 5 s");
  // These 120 frames are 2 s, on top of the frame before. Slightly less than 3 s remain, and the
  // label rounds a started second up, hence 3. The 180 frames after that pass the 5 s mark.
  FrameLoop::RunFrames(60 * 2);
  EXPECT_EQ(overlay->CountdownLabel()->text, "Reward in 3 s");
  FrameLoop::RunFrames(60 * 3);
  EXPECT_TRUE(overlay->WatchedToEnd());
  EXPECT_EQ(overlay->CountdownLabel()->text, "Reward earned");
  engine::Time::SetTimeScale(1);
}

TEST_F(HouseAdNetworkTest, ReportsTheWholeLifeOfAnAdvertInOrder) {
  // A listener that writes down what it hears (on the report thread).
  struct Recorder : IRewardedVideoAdListener {
    std::vector<std::string> heard;
    void onRewardedVideoLoaded(bool) override { heard.push_back("loaded"); }
    void onRewardedVideoFailedToLoad() override { heard.push_back("failed to load"); }
    void onRewardedVideoShowFailed() override { heard.push_back("show failed"); }
    void onRewardedVideoShown() override { heard.push_back("shown"); }
    void onRewardedVideoFinished(double, std::string) override { heard.push_back("finished"); }
    void onRewardedVideoClosed(bool f) override { heard.push_back(f ? "closed watched" : "closed early"); }
    void onRewardedVideoExpired() override {}
    void onRewardedVideoClicked() override {}
  } recorder;
  // Set while the first advert is still loading, so that its "loaded" is heard too. Show is
  // accepted before loading ends, and the advert opens once it is there.
  network->SetRewardedVideoCallbacks(&recorder);
  network->Show(AdNetwork::REWARDED_VIDEO, "keep-playing");
  ASSERT_TRUE(RunUntilShowing());
  // Just over the 5 s countdown, so the close that follows counts as watched.
  FrameLoop::RunSeconds(5.1f);
  network->PressClose();
  FrameLoop::RunSeconds(network->settings().loadSeconds + 0.1f);  // and the next one loads
  network->Show(AdNetwork::REWARDED_VIDEO, "keep-playing");
  // This advert was already loaded, so Show opens it at once, and it is closed before a single
  // frame runs. That is why the second round has no "finished" and ends with "closed early".
  network->PressClose();
  ASSERT_TRUE(network->WaitForReports());
  // The recorder ends with this test body, so the network must not keep a pointer to it. The wait
  // above lets the pending reports reach it first.
  network->SetRewardedVideoCallbacks(nullptr);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"loaded", "shown", "finished", "closed watched", "loaded", "shown",
                                                       "closed early"}));
}

TEST_F(HouseAdNetworkTest, WithoutInventoryLoadsFailAndAreRetriedLessAndLessOften) {
  network->settings().fill = false;
  engine::Log::Capture log;
  FrameLoop::RunSeconds(1 + 1 + 2 + 4 + 0.1f);  // first load, then retries after 1, 2 and 4 s
  // Reports come through on another thread; counting the log before they are done could miss the
  // last failure.
  ASSERT_TRUE(network->WaitForReports());
  size_t failures = 0;
  // The comparison is made before the addition, so a matching line adds one and others add
  // nothing. The first load and three retries make four.
  for (auto& line : log.Lines()) failures += line.text == "ADS>: Rewarded failed to load";
  EXPECT_EQ(failures, 4u);
}

TEST_F(HouseAdNetworkTest, KeepsWhatTheStartUpAndTheAttributionHandOver) {
  network->SetExtraData("keywords", "cohort-b");
  // The filter must be accepted from a thread other than the main one. Joining at once makes sure
  // it has been set before it is read below.
  std::thread([this] { network->SetSegmentFilter("media_source", "house"); }).join();
  network->UpdateConsent(false);
  EXPECT_EQ(network->ExtraData("keywords"), "cohort-b");
  EXPECT_EQ(network->SegmentFilter("media_source"), "house");
  EXPECT_EQ(network->ExtraData("absent"), "");
  EXPECT_FALSE(network->HasConsent());
  network->Show(AdNetwork::REWARDED_VIDEO, "coins-reward");
  ASSERT_TRUE(RunUntilShowing());
  // The note joins the test mode, the placement given to Show and the consent refused above.
  EXPECT_EQ(network->Overlay()->Note(), "Test mode · coins-reward · not personalised");
}

TEST_F(HouseAdNetworkTest, ASceneLoadDoesNotEndTheAdvert) {
  engine::SceneManager::Register("Elsewhere", [] { Node::Create("Something"); });
  network->Show(AdNetwork::REWARDED_VIDEO, "coins-reward");
  ASSERT_TRUE(RunUntilShowing());
  engine::SceneManager::Load("Elsewhere");
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(network->IsShowing());
  ASSERT_TRUE(network->Overlay());
  // Asked through the hierarchy, because the overlay would also disappear if a parent of it were
  // switched off.
  EXPECT_TRUE(network->Overlay()->node()->activeInHierarchy());
}

// --- On a real (headless) screen ---

// Drawing and pointer input on a 1080 × 1920 headless screen, over a
// stand-in for the game: a paper background with a button on it.
class HouseAdvertScreenTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    ASSERT_TRUE(platform.Valid());
    // Starts the loop on the headless platform before drawing and input are installed, so both
    // work with this screen.
    FrameLoop::Init(&platform);
    engine::PointerInput::Reset();
    engine::UiDrawPass::Reset();
    engine::UiDrawPass::Install();
    engine::PointerInput::Install();
    engine::UiDrawPass::SetClearColor(Color::Hex(0xF3EEE5));
    // Every frame is drawn in software at full size: fewer, longer steps.
    FrameLoop::SetFixedStep(0.1);

    Node* game = Node::Create("GameCanvas");
    game->AddComponent<engine::Canvas>();
    Node* board = Node::Create("Board", game);
    board->rect.Place({0.5f, 0.5f}, {0, 60}, {852, 852});
    board->AddComponent<engine::Image>()->color = Color::Hex(0xFFFCF7);
    for (int i = 0; i < 5; ++i) {
      Node* tile = Node::Create("Tile", board);
      // The centres run from -320 to 320 in steps of 160; at a width of 140 that leaves gaps of 20
      // between tiles.
      tile->rect.Place({0.5f, 0.5f}, {-320.f + i * 160, 0}, {140, 140});
      tile->AddComponent<engine::Image>()->color = Color::Hex(0x272838);
    }
    Node* play = Node::Create("GameButton", game);
    play->rect.Place({0.5f, 0}, {0, 240}, {600, 152});
    play->AddComponent<engine::Image>()->color = Color::Hex(0x1F6B66);
    gameButton = play->AddComponent<engine::Button>();
    gameButton->onClick.Add([this] { ++gamePresses; });
  }
  void TearDown() override {
    engine::PointerInput::Reset();
    AdsFixture::TearDown();
  }

  static void Tap(engine::Vector2 p) { test_support::TapAt(p); }
  static engine::Vector2 CentreOf(const Node* node) { return node->WorldRect().center(); }
  // The redraw is requested first because a frame in which nothing changed is not drawn again.
  void Screenshot(const std::string& name) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    const std::string path = std::string(NONOGRAM_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(path)) << path;
  }
  Color PixelAt(int x, int y) {
    auto pixels = platform.GetRenderer().ReadPixels();
    return pixels ? pixels->GetPixel(x, y) : Color();
  }

  // The frame loop is given this object's address. As a member it outlives TearDown, where the
  // loop may still be using it.
  engine::HeadlessPlatform platform{1080, 1920};
  engine::Button* gameButton = nullptr;
  int gamePresses = 0;
};

TEST_F(HouseAdvertScreenTest, TheAdvertCoversTheGameAndTakesEveryTapButItsClose) {
  // Shows that the tap hits the button at all. Without it, an unchanged count under the advert
  // could just mean that the tap had missed.
  Tap(CentreOf(gameButton->node()));
  ASSERT_EQ(gamePresses, 1) << "the stand-in game takes taps before the advert";

  Calls calls;
  Ads::Rewarded().Show(RewardedOffers::KEEP_PLAYING, nullptr, nullptr, OnClosed(calls));
  ASSERT_TRUE(RunUntilShowing());
  FrameLoop::RunSeconds(2);
  Screenshot("house_advert.png");
  // The dim over the paper, the card's surface, and the game button dimmed under it.
  Color corner = PixelAt(8, 8);
  // The paper's brightest channel is F3, or 243/255, about 0.95 when nothing covers it. A value
  // below 0.25 therefore needs the dim on top.
  EXPECT_LT(std::max({corner.r, corner.g, corner.b}), 0.25f) << "the paper is dimmed";
  Color card = PixelAt(80, 960);  // inside the card, left of its content
  // The card is expected at 1.0 in red and about 0.97 in blue. Bare paper would give 0.95 and
  // 0.90, both outside the tolerance of 0.02.
  EXPECT_NEAR(card.r, 0xFF / 255.f, 0.02f);
  EXPECT_NEAR(card.b, 0xF7 / 255.f, 0.02f);

  Tap(CentreOf(gameButton->node()));
  EXPECT_EQ(gamePresses, 1) << "the advert takes the tap";
  EXPECT_TRUE(network->IsShowing());

  // Together with the 2 s above this passes the 5 s countdown, so the tap on the close button ends
  // a watched advert.
  FrameLoop::RunSeconds(3.1f);
  Screenshot("house_advert_watched.png");
  Tap(CentreOf(network->Overlay()->CloseButton()->node()));
  FrameLoop::RunFrame();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"watched"}));
  FrameLoop::RunSeconds(0.3f);
  // After closing, the overlay is switched off rather than destroyed, so it can still be asked for
  // its state here.
  EXPECT_FALSE(network->Overlay()->node()->activeSelf());
  Tap(CentreOf(gameButton->node()));
  EXPECT_EQ(gamePresses, 2) << "the game takes taps again";
}

TEST_F(HouseAdvertScreenTest, TheCloseButtonIsAComfortableTargetInTheCorner) {
  network->Show(AdNetwork::REWARDED_VIDEO, "coins-reward");
  ASSERT_TRUE(RunUntilShowing());
  engine::Rect close = network->Overlay()->CloseButton()->node()->WorldRect();
  EXPECT_GE(close.width, 132);
  EXPECT_GE(close.height, 132);
  // World units match pixels on this screen, so the margins can be taken straight from its 1080 by
  // 1920.
  EXPECT_NEAR(1080 - close.xMax(), 48, 0.5f);
  EXPECT_NEAR(1920 - close.yMax(), 72, 0.5f);
  // A tap just outside the circle's square is the dim's, not the button's.
  Tap({close.x - 20, close.y - 20});
  EXPECT_TRUE(network->IsShowing());
}

TEST_F(HouseAdvertScreenTest, NothingIsRedrawnOnceTheAdvertHasGone) {
  network->Show(AdNetwork::REWARDED_VIDEO, "coins-reward");
  ASSERT_TRUE(RunUntilShowing());
  network->PressClose();
  // Gives the closing time to finish, so its own frames are drawn before the count is taken. At
  // 0.1 s a step, the 30 frames after it cover 3 s in which nothing may ask for a redraw.
  FrameLoop::RunSeconds(0.5f);
  const auto drawn = FrameLoop::FramesDrawn();
  FrameLoop::RunFrames(30);
  EXPECT_EQ(FrameLoop::FramesDrawn(), drawn);
}

}  // namespace
