// The intro's flow over the real intro scene: the consent question asked
// once and only while the remote switch allows it, the wait for the
// services, the sign-in, then the next scene.
#include "services/intro.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "helpers/game_clock.h"
#include "scenes/intro_scene.h"
#include "services/consent_screen.h"
#include "services/services_fixture.h"

namespace {

using engine::FrameLoop;
using engine::Node;

class IntroTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    GameClock::SetFixedDate(std::chrono::year{2026} / 12 / 24);
    intro_scene::Register();
    // The scenes the intro leads to, as empty pages: what matters is which.
    engine::SceneManager::Register("Game", [] {});
    FreshStore();
  }
  void TearDown() override {
    GameClock::Reset();
    ServicesFixture::TearDown();
  }
  // An empty store but for the tutorial, seen: these cases lead to "Game"
  // whether or not a tutorial scene is registered in this process.
  static void FreshStore() {
    engine::KeyValueStore::Current().DeleteAll();
    engine::KeyValueStore::Current().SetInt("onboarding-completed", 1);
  }
  // The consent switch as the remote configuration sets it (the data
  // folder's override of the shipped values).
  void RemoteSwitch(bool on) {
    std::ofstream(dir / "remote_config.json") << R"({"privacy_screen_enabled": )" << (on ? "true" : "false") << "}";
  }
  void StartIntro() {
    ASSERT_TRUE(engine::SceneManager::LoadImmediate(intro_scene::SCENE_NAME));
    intro = Node::Find("Intro")->GetComponent<Intro>();
    intro->signIn = [this](std::function<void(bool)> done) {
      ++signIns;
      done(false);  // a failed sign-in goes on all the same
    };
  }
  static Node* Panel() { return Node::Find("Canvas/Consent"); }
  static engine::FadeGroup* PanelGroup() { return Panel()->GetComponent<engine::FadeGroup>(); }
  static void Press(const char* button) {
    Node::Find(std::string("Canvas/Consent/Card/") + button)->GetComponent<engine::Button>()->Press();
  }
  static bool Stored(int& value) {
    auto& store = engine::KeyValueStore::Current();
    if (!store.HasKey("ads-consent")) return false;
    value = store.GetInt("ads-consent");
    return true;
  }

  Intro* intro = nullptr;
  int signIns = 0;
};

TEST_F(IntroTest, AFirstStartAsksOnceFadesThePanelAndGoesOnAfterTheAnswer) {
  struct Case {
    const char* button;
    int stored;
  } cases[] = {{"Accept", 1}, {"Decline", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    FreshStore();
    ResetServices();
    RemoteSwitch(true);
    engine::Log::Capture log;
    StartIntro();
    FrameLoop::RunFrames(2);
    EXPECT_TRUE(log.Contains("ConsentScreenEnabled: True"));
    ASSERT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(intro->logoAnimator->GetBool("Visible"));
    // The fade: 0.25 s, linear, interactable from the start.
    EXPECT_TRUE(PanelGroup()->interactable);
    EXPECT_LT(PanelGroup()->alpha, 1.0f);
    FrameLoop::RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(PanelGroup()->alpha, 1.0f);
    // Nothing starts that needs the answer.
    EXPECT_FALSE(SDKInitializer::AttributionInitializationStatus().done);

    Press(c.button);
    int stored = -1;
    ASSERT_TRUE(Stored(stored));
    EXPECT_EQ(stored, c.stored);
    EXPECT_FALSE(PanelGroup()->interactable) << "no second answer while it fades out";
    EXPECT_TRUE(SDKInitializer::AttributionInitializationStatus().done);
    FrameLoop::RunSeconds(1);
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    signIns = 0;
  }
}

TEST_F(IntroTest, AnAnsweredOrSwitchedOffQuestionIsNotAsked) {
  struct Case {
    const char* name;
    int stored;  // -1 never asked
    bool switchOn;
    const char* logged;
  } cases[] = {
      {"accepted earlier", 1, true, "ALREADY HAD CONSENT"},
      {"declined earlier", 0, true, "ConsentScreenEnabled: True"},
      {"switch off", -1, false, "ConsentScreenEnabled: False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStore();
    ResetServices();
    if (c.stored >= 0) ConsentScreen::SetHasConsent(c.stored == 1);
    RemoteSwitch(c.switchOn);
    engine::Log::Capture log;
    StartIntro();
    FrameLoop::RunSeconds(1);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(log.Contains("ALREADY HAD CONSENT"), c.stored == 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(signIns, 1);
    // With the switch off nothing is stored: the question comes at a later start.
    EXPECT_EQ(ConsentScreen::AskedForConsent(), c.stored >= 0);
    signIns = 0;
  }
}

TEST_F(IntroTest, TheLinksOpenTheirAddressesOrSayNoneIsSet) {
  setenv("NONOGRAM_TERMS_URL", "https://example.org/terms", 1);
  ServiceSettings::Reload();
  RemoteSwitch(true);
  StartIntro();
  FrameLoop::RunFrames(2);
  engine::Log::Capture log;
  Press("Terms");
  Press("Privacy");
  unsetenv("NONOGRAM_TERMS_URL");
  EXPECT_TRUE(log.Contains("Opening the terms of service page"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No address set for the privacy policy page"));
  EXPECT_FALSE(ConsentScreen::AskedForConsent()) << "a link is no answer";
}

TEST_F(IntroTest, WithoutTheConfigurationTheIntroWaitsOnTheLogoUntilTheFetchEnds) {
  HoldFetches();
  StartIntro();
  FrameLoop::RunSeconds(1);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
  // The fetch ends (here: with the network down); the cache-less defaults stand in.
  AnswerFetch({false, "", "Couldn't connect to server"});
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(Panel()->activeSelf());
}

TEST_F(IntroTest, AServiceThatNeverReportsHoldsTheIntroOnlyUpToItsLimit) {
  // An ad network with no key is neither started nor reported.
  class Keyless : public HouseAdNetwork {
   public:
    std::string TestAppKey() const override { return {}; }
  };
  AdNetwork::SetCurrent(std::make_unique<Keyless>());
  ConsentScreen::SetHasConsent(true);
  engine::Log::Capture log;
  StartIntro();
  FrameLoop::RunSeconds(Intro::SERVICES_WAIT_LIMIT - 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
  FrameLoop::RunSeconds(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "going on without: ad network"));
}

TEST_F(IntroTest, TheTutorialSceneComesFirstUntilItWasSeen) {
  engine::KeyValueStore::Current().DeleteAll();
  engine::SceneManager::Register("Onboarding", [] {});
  EXPECT_EQ(Intro::NextSceneName(), "Onboarding");
  engine::KeyValueStore::Current().SetInt("onboarding-completed", 1);
  EXPECT_EQ(Intro::NextSceneName(), "Game");
}

}  // namespace

// The window's first frame, drawn before any scene exists, puts the logo's
// mark where the intro's layout puts it: the intro then grows around it.
TEST(IntroFirstFrameTest, TheLogoStandsWhereTheIntroLaysItOut) {
  engine::FrameLoop::InitForTests();
  intro_scene::Register();
  ASSERT_TRUE(engine::SceneManager::LoadImmediate(intro_scene::SCENE_NAME));
  engine::FrameLoop::RunFrames(1);
  Node* mark = Node::Find("Canvas/Logo/Title/Mark");
  ASSERT_NE(mark, nullptr);
  const engine::Rect laid = mark->WorldRect();  // screen pixels, origin bottom left
  const auto frame = intro_scene::FirstFrame();
  ASSERT_NE(frame.picture, nullptr);
  const engine::Vector2Int screen = engine::FrameLoop::GetPlatform()->ScreenSize();
  const engine::Rect shown = engine::SdlPlatform::FirstFramePictureRect(frame, screen);  // origin top left
  EXPECT_NEAR(shown.x, laid.x, 1);
  EXPECT_NEAR(shown.y, static_cast<float>(screen.y) - laid.yMax(), 1);
  EXPECT_NEAR(shown.width, laid.width, 1);
  EXPECT_NEAR(shown.height, laid.height, 1);
  engine::FrameLoop::InitForTests();
}
