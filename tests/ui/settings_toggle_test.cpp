/*
 * Checks that a settings row and its switch stay in step in both directions. A row is built
 * switched off; switching it on copies the stored switch into the toggle, and from then on a
 * change of the toggle writes the switch, stores it and logs one line. The fixture builds on the
 * store's own fixture and records the volumes sent through a hook. The table of switches lets one
 * test run through four kinds of row. A separate test covers the frame rate set at start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "economy/fresh_store.h"
#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/toggle.h"
#include "ui/settings_loader.h"
#include "ui/settings_toggle.h"

using engine::Node;
using Type = SettingsToggle::Type;

namespace {

class SettingsToggleTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    engine::FrameLoop::InitForTests();
    GameSettings::SetMasterVolumeHook([this](float v) { volumes.push_back(v); });
  }
  void TearDown() override {
    engine::FrameLoop::InitForTests();
    FreshStoreTest::TearDown();
  }

  // A settings row as the settings screen authors it: the toggle, then its binding.
  static SettingsToggle* Row(Type type, Node** rowNode = nullptr) {
    Node* n = Node::Create("Row");
    // The row stays switched off for the caller, who can prepare toggle and switch before
    // switching it on.
    n->SetActive(false);
    n->AddComponent<engine::Toggle>();
    auto* row = n->AddComponent<SettingsToggle>(type);
    if (rowNode) *rowNode = n;
    return row;
  }

  std::vector<float> volumes;
};

struct Switch {
  Type type;
  // Also the start of the expected log line, so it has to match the logged text exactly.
  const char* name;
  std::function<bool()> get;
  std::function<void(bool)> set;
};

const Switch SWITCHES[] = {
    {Type::Sounds, "Sounds", GameSettings::SoundsOn, GameSettings::SetSoundsOn},
    {Type::Haptics, "Haptics", GameSettings::HapticsOn, GameSettings::SetHapticsOn},
    {Type::Notification, "Notification", GameSettings::NotificationsOn, GameSettings::SetNotificationsOn},
    {Type::SocialPlatforms, "SocialPlatforms", GameSettings::SocialPlatformsOn, GameSettings::SetSocialPlatformsOn},
};

TEST_F(SettingsToggleTest, OpenedTheToggleShowsItsSwitchAndChangesAreLoggedAndStored) {
  for (const Switch& s : SWITCHES) {
    SCOPED_TRACE(s.name);
    s.set(false);
    Node* n = nullptr;
    Row(s.type, &n);
    auto* toggle = n->GetComponent<engine::Toggle>();
    // The toggle is set against the switch, so that only a real copy at activation can turn it
    // off. Without notice, so that nothing is written on the way.
    toggle->SetIsOnWithoutNotify(true);
    n->SetActive(true);
    EXPECT_FALSE(toggle->isOn());

    // Capturing starts after the activation, so the one line counted belongs to the change.
    engine::Log::Capture capture;
    toggle->SetIsOn(true);
    EXPECT_TRUE(s.get());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, std::string(s.name) + " set : enabled");
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Info);
    toggle->SetIsOn(false);
    EXPECT_FALSE(s.get());
    EXPECT_EQ(capture.Lines().back().text, std::string(s.name) + " set : disabled");

    // Stored at once: a fresh load reads it back.
    GameSettings::ResetInstance();
    EXPECT_FALSE(s.get());
    // Removed at once, so that no old row listens while the next switch is tested.
    Node::DestroyImmediate(n);
  }
}

TEST_F(SettingsToggleTest, TheSoundsToggleSetsTheMasterVolume) {
  Node* n = nullptr;
  Row(Type::Sounds, &n);
  n->SetActive(true);  // sounds are on by default: the toggle shows on
  auto* toggle = n->GetComponent<engine::Toggle>();
  EXPECT_TRUE(toggle->isOn());
  // Drops what the activation may have sent; only the two clicks count.
  volumes.clear();
  toggle->OnPointerClick({});
  EXPECT_EQ(volumes, std::vector<float>{0.0f});
  toggle->OnPointerClick({});
  EXPECT_EQ(volumes, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(SettingsToggleTest, ASwitchChangedElsewhereShowsWhenTheScreenOpensAgain) {
  Node* n = nullptr;
  Row(Type::Haptics, &n);
  n->SetActive(true);
  auto* toggle = n->GetComponent<engine::Toggle>();
  EXPECT_TRUE(toggle->isOn());
  n->SetActive(false);
  // The row is switched off now and can't follow the change; it has to read the switch again when
  // it opens.
  GameSettings::SetHapticsOn(false);
  n->SetActive(true);
  EXPECT_FALSE(toggle->isOn());
}

TEST(SettingsLoaderTest, InitSetsTheTargetFrameRate) {
  // Starts from another value, so that a rate left by an earlier test can't make this one pass.
  engine::Application::SetTargetFrameRate(-1);
  SettingsLoader::Init();
  EXPECT_EQ(engine::Application::targetFrameRate(), GameSettings::TargetFramerate);
  engine::Application::SetTargetFrameRate(-1);
}

}  // namespace
