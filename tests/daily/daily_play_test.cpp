// The calendar's play button in the Game scene: the chosen day's number picks
// the Hard painting of that index, its quadrant is never the lower right, and
// the level starts in daily mode with the popup closed and the menu hidden.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/play_test_support.h"
#include "daily/calender_item.h"
#include "daily/daily_challenges_menu_ui.h"
#include "daily/month_panel.h"
#include "engine/frame_loop.h"
#include "galleries/asset_loader.h"
#include "galleries/level_images_reference.h"
#include "progress/level_info.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "engine/ui/button.h"
#include "helpers/game_clock.h"
#include "scenes/daily_screens.h"
#include "ui/scroll_rect_snap.h"

namespace {

using DateTime = DailyChallenges::DateTime;

class DailyPlayTest : public play_test::PlayTest {
 protected:
  void TearDown() override {
    GameClock::Reset();
    DailyChallengesMenuUI::ResetSelectedDate();
    play_test::PlayTest::TearDown();
  }
};

TEST_F(DailyPlayTest, TheChosenDayStartsTheHardPaintingOfItsNumber) {
  GameClock::SetFixedDate(DateTime{std::chrono::year{2021}, std::chrono::June, std::chrono::day{5}});
  struct Case {
    int page;  // month index: May 2021 is 16
    int day;
    int painting;  // Hard index
  } cases[] = {{16, 31, 31}, {17, 1, 1}, {17, 5, 5}};
  for (const Case& c : cases) {
    GameManager::SetGameState(GameState::NoGame);
    DailyChallengesMenuUI* popup = PopupScreen::Instantiate(daily_screens::CalendarPopup());
    engine::FrameLoop::RunFrames(2);
    ASSERT_EQ(popup->panels.size(), 18u);
    popup->monthsListPanel->SnapToElement(c.page, false);
    MonthPanel* page = popup->panels[static_cast<size_t>(c.page)].Get();
    page->Item(c.day - 1)->button->Press();
    popup->playButton->Press();
    EXPECT_TRUE(popup->IsClosed()) << c.day;
    EXPECT_EQ(LevelManager::currentGameMode, GameMode::DailyChallenge);
    EXPECT_EQ(GameManager::GameState(), GameState::Playing) << c.day;
    const auto expected = AssetLoader::GetLevel(LevelInfo(GameMode::Default, LevelDifficulty::Hard, c.painting));
    ASSERT_TRUE(expected && manager->currentLevelImages.lowRes);
    EXPECT_EQ(manager->currentLevelImages.lowRes, expected->lowRes) << "day " << c.day;
    EXPECT_NE(manager->currentLevelSection, PortraitSection::LowerRight);
    engine::FrameLoop::RunFrames(20);
  }
}

TEST_F(DailyPlayTest, DaysTakeDifferentQuadrantsOfTheirPaintingsAndADayAlwaysTheSame) {
  // Every painting's cell picture is named "lowRes": the quadrant must follow
  // the painting, or every day would play the same corner.
  std::set<PortraitSection> seen;
  for (int painting = 0; painting < 12; ++painting) {
    const auto pictures = AssetLoader::GetLevel(LevelInfo(GameMode::Default, LevelDifficulty::Hard, painting));
    ASSERT_TRUE(pictures) << painting;
    LevelManager::StartGame(GameMode::DailyChallenge, pictures, PortraitSection::All);
    const PortraitSection first = manager->currentLevelSection;
    LevelManager::StartGame(GameMode::DailyChallenge, pictures, PortraitSection::All);
    EXPECT_EQ(manager->currentLevelSection, first) << painting;
    EXPECT_NE(first, PortraitSection::LowerRight) << painting;
    seen.insert(first);
    engine::FrameLoop::RunFrames(2);
  }
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
