// The daily screens in play: the calendar's pages and day buttons for a few
// clock dates, the day chosen and played, the end screen's two results, the
// one-time introduction, and the trophy screen's order and entrance.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "daily/calender_item.h"
#include "daily/daily_challenge_end_game_ui.h"
#include "daily/daily_challenge_introduction.h"
#include "daily/daily_challenges.h"
#include "daily/daily_challenges_menu_ui.h"
#include "daily/month_panel.h"
#include "daily/trophy_resoruces.h"
#include "daily/trophy_screen.h"
#include "economy/economy_fixture.h"
#include "engine/frame_loop.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "helpers/game_clock.h"
#include "scenes/daily_screens.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"
#include "ui/scroll_rect_snap.h"

namespace {

using DateTime = DailyChallenges::DateTime;
using engine::FrameLoop;
using engine::Node;

DateTime Date(int y, unsigned m, unsigned d) { return DateTime{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}; }

class DailyScreensTest : public EconomyTest {
 protected:
  // The selected date is static and outlives the popup, so a day chosen in one test would
  // otherwise decide which page the next calendar opens on.
  void SetUp() override {
    EconomyTest::SetUp();
    DailyChallengesMenuUI::ResetSelectedDate();
    GameManager::SetGameState(GameState::NoGame);
  }
  void TearDown() override {
    GameClock::Reset();
    DailyChallengesMenuUI::ResetSelectedDate();
    EconomyTest::TearDown();
  }

  // The clock has to be set before the popup is created, because the number of pages, the open
  // days and the default day follow from today. The two frames let the popup set itself up before
  // a test looks at it.
  DailyChallengesMenuUI* OpenCalendar(DateTime today) {
    GameClock::SetFixedDate(today);
    DailyChallengesMenuUI* popup = PopupScreen::Instantiate(daily_screens::CalendarPopup());
    FrameLoop::RunFrames(2);
    return popup;
  }
  // An index past the last page gives null, and the tests use the result without checking it.
  // Assert the page count first when the index is not certain.
  static MonthPanel* Page(DailyChallengesMenuUI* popup, size_t index) {
    return index < popup->panels.size() ? popup->panels[index].Get() : nullptr;
  }
  // Blank cells are recognised by their node name, so renaming them in the grid would make this
  // count 0.
  static int Blanks(MonthPanel* page) {
    int n = 0;
    Node* grid = page->calenderParent.Get();
    for (size_t i = 0; grid && i < grid->childCount(); ++i)
      if (grid->GetChild(i)->name() == "empty") ++n;
    return n;
  }
  // A day counts as open when its button can be pressed. Missing items or buttons are skipped.
  static int OpenDays(MonthPanel* page) {
    int n = 0;
    for (auto& item : page->calenderItems)
      if (item && item->button && item->button->interactable) ++n;
    return n;
  }
};

// Pages run from January 2020 to today's month, so March 2021, index 14, gives 15 pages. The
// default day is today while later days of the month are still closed. On the last day of a month
// nothing is closed and day 1 is chosen, as for 31 March 2021 and 29 February 2024.
TEST_F(DailyScreensTest, TheCalendarHasAPagePerMonthAndOpensOnTodaysDefaultDay) {
  struct Case {
    DateTime today;
    size_t pages;
    int openDays;      // of the current month
    int selectedDay;   // chosen when the popup opens
    int blanks;        // before day 1 of the current month
  } cases[] = {
      {Date(2021, 3, 10), 15, 10, 10, 1},
      {Date(2021, 3, 31), 15, 31, 1, 1},   // no closed day: day 1 is the page's default
      {Date(2020, 1, 15), 1, 15, 15, 3},   // January 2020 starts on a Wednesday
      {Date(2026, 12, 24), 84, 24, 24, 2},
      {Date(2024, 2, 29), 50, 29, 1, 4},
  };
  for (const Case& c : cases) {
    // Without this, the day selected by the previous row would be taken up again and hide the
    // default being tested.
    DailyChallengesMenuUI::ResetSelectedDate();
    const std::string when = DailyChallenges::GenerateSaveCode(c.today) + "-" + std::to_string(static_cast<unsigned>(c.today.day()));
    DailyChallengesMenuUI* popup = OpenCalendar(c.today);
    ASSERT_TRUE(popup) << when;
    ASSERT_EQ(popup->panels.size(), c.pages) << when;
    MonthPanel* page = Page(popup, c.pages - 1);
    EXPECT_EQ(popup->monthsListPanel->currentElement(), static_cast<int>(c.pages) - 1) << when;
    EXPECT_EQ(page->DaysInMonth, DailyChallenges::DaysInMonth(c.today)) << when;
    EXPECT_EQ(OpenDays(page), c.openDays) << when;
    EXPECT_EQ(Blanks(page), c.blanks) << when;
    ASSERT_TRUE(popup->SelectedDateItem) << when;
    EXPECT_EQ(static_cast<unsigned>(popup->SelectedDateItem->Date.day()), static_cast<unsigned>(c.selectedDay)) << when;
    EXPECT_EQ(DailyChallengesMenuUI::selectedDate(), popup->SelectedDateItem->Date) << when;
    // Only the pages beside the one shown are filled and drawn.
    if (c.pages > 3) {
      EXPECT_FALSE(Page(popup, 0)->IsFilled()) << when;
      EXPECT_FALSE(Page(popup, 0)->node()->activeSelf()) << when;
    }
    popup->Close();
    // The closed popup gets time to finish its closing before the next row opens another.
    FrameLoop::RunFrames(20);
  }
}

TEST_F(DailyScreensTest, PastMonthsAreWhollyOpenAndTheChosenDaySurvivesReopening) {
  DailyChallengesMenuUI* popup = OpenCalendar(Date(2021, 3, 10));
  popup->monthsListPanel->SnapToElement(11, false);  // December 2020
  FrameLoop::RunFrame();
  MonthPanel* december = Page(popup, 11);
  ASSERT_TRUE(december->IsFilled());
  EXPECT_EQ(OpenDays(december), 31);
  EXPECT_EQ(static_cast<unsigned>(popup->SelectedDateItem->Date.day()), 1u) << "a past month's default is day 1";
  // Items count from 0, so Item(24) is 25 December.
  december->Item(24)->button->Press();
  EXPECT_EQ(DailyChallengesMenuUI::selectedDate(), Date(2020, 12, 25));
  EXPECT_EQ(popup->playCaption->text, "Play 25 December");
  // Closed days cannot be chosen.
  Page(popup, 14)->Fill();
  // Item(20) is 21 March, later than the clock's 10 March. The press must leave the earlier choice
  // in December untouched.
  Page(popup, 14)->Item(20)->button->Press();
  EXPECT_EQ(DailyChallengesMenuUI::selectedDate(), Date(2020, 12, 25));
  popup->Close();
  FrameLoop::RunFrames(20);

  DailyChallengesMenuUI* again = OpenCalendar(Date(2021, 3, 10));
  // The calendar opens on the page of the remembered day, 11, and not on today's page, 14.
  EXPECT_EQ(again->monthsListPanel->currentElement(), 11);
  EXPECT_EQ(again->SelectedDateItem->Date, Date(2020, 12, 25));
  int selected = 0;
  for (auto& item : Page(again, 11)->calenderItems) selected += item->IsSelected() ? 1 : 0;
  // Exactly one item may be marked. A second one would mean that the page's default, day 1, was
  // selected along with the remembered day.
  EXPECT_EQ(selected, 1);
}

TEST_F(DailyScreensTest, OnlyThePagesInSightHoldTheirTrophyPictures) {
  DailyChallengesMenuUI* popup = OpenCalendar(Date(2026, 12, 24));
  ASSERT_EQ(popup->panels.size(), 84u);
  EXPECT_TRUE(Page(popup, 83)->trophyImage->sprite);
  EXPECT_TRUE(Page(popup, 82)->trophyImage->sprite);
  // Page 40 is far from both 82 and 83, so the jump takes the last page out of sight, and it must
  // give up its picture and be switched off.
  popup->monthsListPanel->SnapToElement(40, false);
  FrameLoop::RunFrame();
  EXPECT_FALSE(Page(popup, 83)->trophyImage->sprite);
  EXPECT_FALSE(Page(popup, 83)->node()->activeSelf());
  EXPECT_TRUE(Page(popup, 40)->trophyImage->sprite);
  popup->monthsListPanel->SnapToElement(83, false);
  FrameLoop::RunFrame();
  EXPECT_TRUE(Page(popup, 83)->trophyImage->sprite) << "back in sight, back with its picture";
  // Filling the page again on its return would append a second set of days and make this 62.
  EXPECT_EQ(Page(popup, 83)->calenderItems.size(), 31u) << "filled once";
}

TEST_F(DailyScreensTest, StarredDaysAndTheScoreShowOnTheirPage) {
  bool star = false, trophy = false;
  // The stars are earned before the calendar opens, so the page finds them in the store when it is
  // filled. Days 1, 5 and 9 appear below as items 0, 4 and 8.
  for (unsigned d : {1u, 5u, 9u}) DailyChallenges::EarnedStar(Date(2021, 3, d), star, trophy);
  DailyChallengesMenuUI* popup = OpenCalendar(Date(2021, 3, 10));
  MonthPanel* march = Page(popup, 14);
  EXPECT_EQ(march->scoreText->text, "3/31");
  EXPECT_EQ(march->monthNameText->text, "March 2021");
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(march->Item(i)->IsCompleted(), i == 0 || i == 4 || i == 8) << "day " << i + 1;
}

// June 2019 is seven months before the first one. The page count does not follow it below one, and
// the single page left, January 2020, lies wholly in the clock's future, so no day is open and
// none is selected. Pressing play then only logs a warning and keeps the popup on screen.
TEST_F(DailyScreensTest, ACalendarBeforeTheFirstMonthHasOnePageAndNothingToPlay) {
  engine::Log::Capture log;
  DailyChallengesMenuUI* popup = OpenCalendar(Date(2019, 6, 1));
  ASSERT_EQ(popup->panels.size(), 1u);
  EXPECT_EQ(OpenDays(Page(popup, 0)), 0);
  EXPECT_FALSE(popup->SelectedDateItem);
  popup->playButton->Press();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No open day is chosen; nothing to play"));
  EXPECT_FALSE(popup->IsClosed());
}

TEST_F(DailyScreensTest, TheEndScreenShowsAWonDayOrAWonTrophyWithItsSound) {
  struct Case {
    bool trophy;
    const char* screen;
    const char* sound;
  } cases[] = {{false, "WonChallenge", "complete-challenge-month"}, {true, "WonTrophy", "level-complete-daily-challenge"}};
  for (const Case& c : cases) {
    DailyChallengesMenuUI::SetSelectedDate(Date(2021, 3, 31));
    DailyChallengeEndGameUI* screen = PopupScreen::Instantiate(daily_screens::EndGameTemplate());
    FrameLoop::RunFrame();
    // The capture starts after the screen's first frame and just before Set, so it holds only what
    // the result itself triggers. The sound has to appear exactly once.
    engine::Log::Capture log;
    screen->Set(true, c.trophy);
    FrameLoop::RunFrames(30);
    EXPECT_EQ(Played(log, c.sound), 1u) << c.screen;
    EXPECT_TRUE(screen->groupTransition->FindScreen(c.screen)->node()->activeSelf()) << c.screen;
    // The trophy picture is filled in only for a won trophy. For a won day it stays null.
    EXPECT_EQ(screen->trophySprite->sprite != nullptr, c.trophy) << c.screen;
    screen->Close();
    FrameLoop::RunFrames(20);
  }
}

TEST_F(DailyScreensTest, TheIntroductionPausesOnlyTheFirstDailyLevel) {
  Node* parent = Node::Create("Canvas");
  DailyChallengeIntroduction* intro = daily_screens::BuildIntroduction(parent);
  FrameLoop::RunFrame();
  // This imitates a level start. Mode and state are set before the event is raised because the
  // introduction reacts to the event: raised earlier, it would meet the mode of the previous
  // level.
  auto start = [](GameMode mode) {
    LevelManager::currentGameMode = mode;
    GameManager::SetGameState(GameState::Playing);
    LevelManager::onStartGame.Raise();
  };
  // A normal level comes first to show that it neither pauses the game nor uses up the single
  // showing.
  start(GameMode::Default);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  start(GameMode::DailyChallenge);
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  // The group fades in over several frames, so its alpha is checked only after it has had time to
  // reach 1. The fade out below is treated the same way.
  FrameLoop::RunFrames(60);
  EXPECT_FLOAT_EQ(intro->group->alpha, 1);
  intro->playButton->Press();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  // The stored flag, not the state of this object, is what should keep the introduction away in
  // later runs.
  EXPECT_EQ(engine::KeyValueStore::Current().GetInt("dc-intro-shown", 0), 1);
  FrameLoop::RunFrames(60);
  EXPECT_FLOAT_EQ(intro->group->alpha, 0);
  start(GameMode::DailyChallenge);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing) << "shown once";
  // The mode is static, so it is put back for the tests that follow.
  LevelManager::currentGameMode = GameMode::Default;
}

// The months up to December 2030 in the table have pictures of their own, and from January 2031 on
// a shared one is used. The two rows on either side of that boundary pin down where the change
// happens. The texture name is searched rather than compared, so it may contain more than the
// listed text.
TEST_F(DailyScreensTest, EveryMonthHasATrophyPictureWonAndNotWon) {
  struct Case {
    DateTime month;
    bool unlocked;
    const char* texture;
  } cases[] = {
      {Date(2020, 1, 1), true, "trophy-2020-01-unlocked"},  {Date(2025, 5, 1), false, "trophy-2025-05-locked"},
      {Date(2030, 12, 1), true, "trophy-2030-12-unlocked"}, {Date(2031, 1, 1), true, "trophy-any-unlocked"},
      {Date(2040, 7, 1), false, "trophy-any-locked"},
  };
  for (const Case& c : cases) {
    engine::SpritePtr sprite = TrophyResoruces::GetTrophySprite(c.month, c.unlocked);
    ASSERT_TRUE(sprite && sprite->texture) << c.texture;
    EXPECT_NE(sprite->texture->name.find(c.texture), std::string::npos) << sprite->texture->name;
  }
}

TEST_F(DailyScreensTest, TrophiesAreListedInMonthOrderAndGreetedOnce) {
  GameClock::SetFixedDate(Date(2026, 12, 24));
  TrophyScreen* screen = PopupScreen::Instantiate(daily_screens::TrophyScreenTemplate());
  FrameLoop::RunFrame();
  EXPECT_TRUE(screen->trophiesEarnedList.empty());
  EXPECT_TRUE(screen->noTrophyImage->activeSelf());
  screen->Close();
  FrameLoop::RunFrames(20);

  // Won in this order of play: March 2020, January 2021, then January 2020 and November 2026.
  DailyChallenges::EarnedTrophie(Date(2020, 3, 1));
  // Two trophies are there when the screen opens and two are added while it is open. January 2020
  // is won late but must be placed in front of March 2020, so appending new items would fail.
  DailyChallenges::EarnedTrophie(Date(2021, 1, 1));
  screen = PopupScreen::Instantiate(daily_screens::TrophyScreenTemplate());
  FrameLoop::RunFrame();
  DailyChallenges::EarnedTrophie(Date(2020, 1, 1));
  DailyChallenges::EarnedTrophie(Date(2026, 11, 1));
  screen->UpdateScreen();
  FrameLoop::RunFrames(60);
  std::vector<std::string> order;
  Node* list = screen->trophiesParent.Get();
  // The order is read from the child nodes, since that is what the player sees. The keys of
  // trophiesEarnedList would not reveal a misplaced node.
  for (size_t i = 0; i < list->childCount(); ++i) order.push_back(list->GetChild(i)->name());
  EXPECT_EQ(order, (std::vector<std::string>{"January 2020", "March 2020", "January 2021", "November 2026"}));
  EXPECT_FALSE(screen->noTrophyImage->activeSelf());
  for (auto& [month, item] : screen->trophiesEarnedList) EXPECT_TRUE(item->playedEntrance) << month;
  screen->Close();
  FrameLoop::RunFrames(20);

  screen = PopupScreen::Instantiate(daily_screens::TrophyScreenTemplate());
  FrameLoop::RunFrame();
  ASSERT_EQ(screen->trophiesEarnedList.size(), 4u);
  // Showing the trophies on the previous screen marked them as seen, so a newly built screen lists
  // all four without playing their entrance again.
  for (auto& [month, item] : screen->trophiesEarnedList) EXPECT_FALSE(item->playedEntrance) << month << " seen before";
  EXPECT_FALSE(DailyChallenges::IsNewTrophy(Date(2026, 11, 1)));
}

TEST_F(DailyScreensTest, ALongTrophyListShowsItsPicturesWithinAFewFrames) {
  GameClock::SetFixedDate(Date(2026, 12, 24));
  // Months 0 to 83 are January 2020 to December 2026, the clock's month. Marking each as seen too
  // keeps entrance animations out of this test, which is about loading pictures.
  for (int m = 0; m < 84; ++m) {
    GameSettings::SetTrophyEarned(m);
    GameSettings::SetTrophySeen(m);
  }
  TrophyScreen* screen = PopupScreen::Instantiate(daily_screens::TrophyScreenTemplate());
  FrameLoop::RunFrame();
  ASSERT_EQ(screen->trophiesEarnedList.size(), 84u);
  EXPECT_TRUE(screen->trophiesEarnedList.at(0)->trophyImage->sprite) << "the first screenful at once";
  // Pictures beyond the first screenful are spread over later frames, so some must still be
  // waiting after one frame. If all 84 were loaded at once, this check would fail.
  EXPECT_TRUE(screen->PicturesPending());
  FrameLoop::RunFrames(20);
  EXPECT_FALSE(screen->PicturesPending());
  for (auto& [month, item] : screen->trophiesEarnedList) EXPECT_TRUE(item->trophyImage->sprite) << month;
}

}  // namespace
