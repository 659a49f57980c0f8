// The rating prompt: when it appears by the play count and its settings, how
// it stops, and what its two buttons do.
#include "services/rating_screen.h"

#include <gtest/gtest.h>

#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/ui/ui_draw_pass.h"
#include "engine/node.h"
#include "engine/ui/fade_group.h"
#include "scenes/game_scene.h"
#include "services/local_saved.h"
#include "services/services_fixture.h"

namespace {

using engine::FrameLoop;

// Each test gets its own prompt, a fade group and a RatingScreen on one node, without the game
// scene. The tests act on `screen` directly and read the outcome through the static calls, which
// answer for the same prompt.
class RatingScreenTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    engine::Node* node = engine::Node::Create("RatingScreen");
    // The node stays inactive while it is put together, so whatever runs on activation finds
    // `group` already set.
    node->SetActive(false);
    group = node->AddComponent<engine::FadeGroup>();
    screen = node->AddComponent<RatingScreen>();
    screen->group = group;
    node->SetActive(true);
  }
  // The plays at which the prompt appears, playing 1 to `last`.
  static std::vector<int> ShownAt(int last) {
    std::vector<int> shown;
    // The count is set, not raised, so a second call starts again at play 1. The times shown and
    // the settings carry over from whatever the test did before.
    for (int plays = 1; plays <= last; ++plays) {
      LocalSaved::SetNumberOfPlays(plays);
      // The counter tells a new appearance from an old one. Visible() could not, as nothing here
      // hides the prompt between two plays.
      const int before = RatingScreen::NumberOfTimesShown();
      RatingScreen::CheckIfToShowScreen();
      if (RatingScreen::NumberOfTimesShown() > before) shown.push_back(plays);
    }
    return shown;
  }
  engine::FadeGroup* group = nullptr;
  RatingScreen* screen = nullptr;
};

TEST_F(RatingScreenTest, ThePlayCountAndTheSettingsSayWhenItAppears) {
  // The first row gives the defaults away: first at play 2, then every 5 plays, 5 times at most. A
  // frequency of -1 means every play from the first one on, 0 means the first only. With 4, 3, 3
  // the prompt comes at 4, 7 and 10, and the maximum then stops it.
  struct Case {
    int first, frequency, max;  // -2: not stored, the defaults
    std::vector<int> shownAt;
  } cases[] = {
      {-2, -2, -2, {2, 7, 12, 17, 22}},
      {2, -1, 5, {2, 3, 4, 5, 6}},
      {2, 0, 5, {2}},
      {4, 3, 3, {4, 7, 10}},
      {3, -7, 5, {3}},  // a frequency that means nothing: only the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.frequency) + " " + std::to_string(c.max));
    // Clears the times shown and the stop flag along with the settings, so no row starts with the
    // count of the row before.
    engine::KeyValueStore::Current().DeleteAll();
    if (c.first != -2) RatingScreen::UpdateValues(c.first, c.frequency, c.max);
    EXPECT_EQ(ShownAt(40), c.shownAt);
    // The flag drops only at the maximum. With 2, 0, 5 the prompt appears once and 1 < 5, so the
    // flag stays true although no later play is due.
    EXPECT_EQ(RatingScreen::ShowRatingScreen(), c.shownAt.size() < static_cast<size_t>(c.max == -2 ? 5 : c.max))
        << "stopped once the maximum was reached";
  }
}

TEST_F(RatingScreenTest, ItFadesInInteractableAndLaterOnlyHidesIt) {
  LocalSaved::SetNumberOfPlays(2);
  RatingScreen::CheckIfToShowScreen();
  EXPECT_TRUE(RatingScreen::Visible());
  EXPECT_TRUE(group->interactable);
  FrameLoop::RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // Visibility and input end at once with the click, while the alpha needs the following frames to
  // reach 0.
  screen->OnClicked_Exit();
  EXPECT_FALSE(RatingScreen::Visible());
  EXPECT_FALSE(group->interactable);
  FrameLoop::RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_TRUE(RatingScreen::ShowRatingScreen());
  // The plays start again at 1, so play 2 is due a second time and play 7 follows at the default
  // frequency.
  EXPECT_EQ(ShownAt(8), std::vector<int>({2, 7})) << "the next due play shows it again";
}

TEST_F(RatingScreenTest, RatingOpensTheStorePageAndStopsItForGood) {
  // This platform records the addresses it is asked to open. It lives on the stack, so the frame
  // loop gets its test setup back at the end, before the platform goes.
  engine::HeadlessPlatform platform;
  FrameLoop::Init(&platform);
  setenv("NONOGRAM_STORE_PAGE_URL", "https://example.org/store/nonogram", 1);
  LocalSaved::SetNumberOfPlays(2);
  RatingScreen::CheckIfToShowScreen();
  screen->OnClicked_RateUs();
  unsetenv("NONOGRAM_STORE_PAGE_URL");
  EXPECT_EQ(platform.OpenedUrls(), std::vector<std::string>{"https://example.org/store/nonogram"});
  EXPECT_FALSE(RatingScreen::ShowRatingScreen());
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::KeyValueStore::Current().GetInt("show_rating_screen", -1), 0);
  EXPECT_TRUE(ShownAt(30).empty());
  FrameLoop::InitForTests();
}

TEST_F(RatingScreenTest, WinsCountAsPlaysAndTheCheckWaitsForTheMenu) {
  // The prompt takes its two events from outside, so the test can raise them by hand in the order
  // of a game.
  engine::Event<bool> levelEnded;
  engine::Event<> menuShown;
  screen->CountPlays(levelEnded, menuShown);
  // A win and a loss give one play. That is below the default first play of 2, so the menu shows
  // no prompt yet.
  levelEnded.Raise(true);
  levelEnded.Raise(false);
  menuShown.Raise();
  EXPECT_EQ(LocalSaved::NumberOfPlays(), 1);
  EXPECT_FALSE(RatingScreen::Visible());
  // The second win makes the prompt due, but only the menu event runs the check.
  levelEnded.Raise(true);
  EXPECT_FALSE(RatingScreen::Visible()) << "not over the level";
  menuShown.Raise();
  EXPECT_TRUE(RatingScreen::Visible());
  EXPECT_EQ(RatingScreen::NumberOfTimesShown(), 1);
}

}  // namespace

namespace {

// The prompt as the game scene mounts it, over the menu, drawn: a picture to
// look at and a press on "Later" through the real pointer input.
TEST_F(ServicesFixture, TheRatingPromptComesOverTheMenuOfTheGameScene) {
  // Uses the plain fixture, as the game scene brings its own RatingScreen.
  engine::HeadlessPlatform platform;
  ASSERT_TRUE(platform.Valid());
  FrameLoop::Init(&platform);
  engine::PointerInput::Reset();
  engine::UiDrawPass::Reset();
  engine::UiDrawPass::Install();
  engine::PointerInput::Install();
  // Every frame is drawn in software at full size: few, long steps (the
  // fade is over within one).
  FrameLoop::SetFixedStep(0.3);
  engine::KeyValueStore::Current().SetInt("VIP_FIRST_TIME_OPEN", 0);
  game_scene::Register();
  ASSERT_TRUE(engine::SceneManager::LoadImmediate(game_scene::SCENE_NAME));
  FrameLoop::RunFrame();
  ASSERT_TRUE(RatingScreen::Instance());
  RatingScreen::Instance()->ShowScreen();
  FrameLoop::RunFrame();
  // The frame before moved the fade to its end. One more drawn frame puts that state into the
  // picture.
  FrameLoop::RequestRedraw();
  FrameLoop::RunFrame();
  const std::string path = std::string(NONOGRAM_BINARY_DIR) + "/rating-prompt.png";
  EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(path)) << path;

  const engine::Vector2 later = engine::Node::Find("Canvas/RatingScreen/Card/LaterButton")->WorldRect().center();
  // Down and up go in as separate frames at the same point, as a real press would arrive.
  for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
    engine::InputEvent e;
    e.type = type;
    e.position = later;
    engine::PointerInput::InjectForTests(e);
    FrameLoop::RunFrame();
  }
  EXPECT_FALSE(RatingScreen::Visible());
  engine::PointerInput::Reset();
  FrameLoop::InitForTests();
}

}  // namespace
