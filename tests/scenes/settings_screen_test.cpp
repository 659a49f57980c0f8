// The settings screen as the game scene builds it: its switches show and
// store the player's settings, the achievements row opens the achievements,
// "How to play" runs the tutorial again, and the links open only web
// addresses.
#include "scenes/settings_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/play_test_support.h"
#include "economy/game_settings.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "galleries/achievements_screen.h"
#include "galleries/main_menu.h"
#include "progress/onboarding_manager.h"
#include "scenes/onboarding_scene.h"
#include "ui/external_link.h"

namespace {

using engine::FrameLoop;
using engine::Node;

// The common start of the rows' node paths; each test adds a card and a row name, such as
// "PlayCard/Achievements".
const std::string LIST = "Canvas/MainMenu/Screens/Settings/Content/List/Content/";

class SettingsScreenTest : public play_test::PlayTest {
 protected:
  void OpenSettings() {
    // The menu has to be up before it is sent to the settings, and half a second of frames lets
    // the change of screen finish before anything is tapped.
    GameManager::instance->mainMenuScreen->Show();
    MainMenu::GoTo(MainMenu::SCREEN_SETTINGS);
    FrameLoop::RunSeconds(0.5f);
    ASSERT_TRUE(Active("Canvas/MainMenu/Screens/Settings"));
  }
  // Gives null both for a missing row and for a row without a toggle, so callers assert on the
  // result before using it.
  static engine::Toggle* Switch(const std::string& row) {
    Node* n = Node::Find(LIST + "GameCard/" + row);
    return n ? n->GetComponent<engine::Toggle>() : nullptr;
  }
};

TEST_F(SettingsScreenTest, EachSwitchShowsItsSettingAndATapStoresTheOtherValue) {
  // Gives the Sound row a known start: it must show off, and its tap must store on.
  GameSettings::SetSoundsOn(false);
  OpenSettings();
  struct Case {
    const char* row;
    // A getter and not a value, so that each check asks the settings again after the tap and after
    // the reset.
    bool (*value)();
  };
  const Case cases[] = {{"Sound", GameSettings::SoundsOn},
                        {"Vibration", GameSettings::HapticsOn},
                        {"Notifications", GameSettings::NotificationsOn},
                        {"GameServices", GameSettings::SocialPlatformsOn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    engine::Toggle* toggle = Switch(c.row);
    ASSERT_TRUE(toggle);
    const bool before = c.value();
    EXPECT_EQ(toggle->isOn(), before);
    test_support::TapNode(toggle->node(), {0, 0});
    EXPECT_EQ(c.value(), !before);
    // Stored: a fresh read of the record agrees.
    GameSettings::ResetInstance();
    EXPECT_EQ(c.value(), !before);
  }
}

TEST_F(SettingsScreenTest, TheAchievementsRowOpensTheAchievementsScreen) {
  OpenSettings();
  Tap(LIST + "PlayCard/Achievements");
  FrameLoop::RunFrame();
  EXPECT_TRUE(Active("AchievementsScreen"));
}

TEST_F(SettingsScreenTest, HowToPlayClearsTheFlagAndLoadsTheTutorial) {
  // Registered before the tap, so that there is a tutorial scene for the row to load.
  onboarding_scene::Register();
  // Set beforehand, because on a fresh store a flag that reads as unseen would not prove that the
  // row cleared it.
  engine::KeyValueStore::Current().SetInt(OnboardingManager::PREFS_ALREADY_SAW, 1);
  OpenSettings();
  Tap(LIST + "PlayCard/HowToPlay");
  FrameLoop::RunFrame();
  EXPECT_FALSE(OnboardingManager::AlreadySaw());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Onboarding");
}

TEST_F(SettingsScreenTest, TheLinksOpenTheirAddressesFromTheSettingsAndNothingElse) {
  OpenSettings();
  std::string privacy = "https://example.org/privacy", terms = "file:///etc/passwd";
  // Both callbacks refer to this test's local strings, so they must be taken out again before the
  // test returns.
  settings_screen::SetLinkAddresses([&] { return privacy; }, [&] { return terms; });
  engine::Log::Capture log;
  // Below the first screenful: pressed as the list's buttons.
  auto press = [](const char* row) { Node::Find(LIST + "AboutCard/" + row)->GetComponent<engine::Button>()->onClick.Raise(); };
  press("Privacy");
  press("Terms");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "terms of service is not a web address"));
  // Must stay ahead of the second privacy press: the capture keeps all lines, and that press logs
  // a warning that names the privacy policy.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "privacy policy"));
  // Does two jobs: it drops the references to the local strings and sets up the case in which no
  // address is given.
  settings_screen::SetLinkAddresses(nullptr, nullptr);
  press("Privacy");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No address is set for the privacy policy"));
}

TEST(ExternalLinkTest, OnlyPlainWebAddressesAreSafe) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/terms", true},
      {"http://example.org", true},
      {"", false},
      {"example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"https://example.org/\n", false},
  };
  for (auto [address, safe] : cases) EXPECT_EQ(ExternalLink::IsSafeAddress(address), safe) << address;
}

}  // namespace
