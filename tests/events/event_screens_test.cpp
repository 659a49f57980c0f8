// The event screens as the player meets them: the entry popup's price and
// not-enough-coins path, the postcard's tiles and counter, the event screen's
// snapping after a finished stage, the end screen's reward cards, and the
// menu's icons for active, concluded and expired events.
#include <gtest/gtest.h>

#include "economy/economy_fixture.h"
#include "economy/popup_not_enough_coins.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/label.h"
#include "event_test_support.h"
#include "events/event_end_game_ui.h"
#include "events/event_reward_ui.h"
#include "events/events_icon.h"
#include "events/events_icons_manager.h"
#include "events/events_manager.h"
#include "events/nonogram_event_popup.h"
#include "events/nonogram_event_postcard.h"
#include "events/nonogram_event_postcard_level.h"
#include "events/nonogram_events_state.h"
#include "events/nonogram_events_ui.h"
#include "scenes/event_screens.h"
#include "ui/scroll_rect_snap.h"

namespace {

using engine::FrameLoop;
using engine::Node;
using S = NonogramEventPostcardLevelState;

// Puts the shipped screen templates into a scene, presses their buttons, runs frames and reads
// back texts, tile states, coins and stored progress. A test typically builds an event in code,
// stores its progress through NonogramEventsState, and then instantiates the screen, which picks
// its starting state from that progress. EventsManager holds state shared between tests, so the
// fixture resets it before and after each one. Effects checked straight after a press happen
// inside the press itself; animations, scrolling and newly opened screens are given frames first.
// Find looks through the whole scene for screens that the code under test opened by itself.
class EventScreensTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    EventsManager::Reset();
    GameManager::SetGameState(GameState::NoGame);
  }
  void TearDown() override {
    EventsManager::Reset();
    EconomyTest::TearDown();
  }
  template <typename T>
  static T* Find() {
    // A null result means either that there is no scene root or that nothing under it carries a T,
    // so the same call serves to prove a screen is present and to prove it is absent.
    Node* root = engine::SceneManager::SceneRoot();
    return root ? root->GetComponentInChildren<T>() : nullptr;
  }
};

TEST_F(EventScreensTest, FreeEntryReadsPlayAndKeepsTheBalance) {
  // No entry price is set in this test, so the popup treats the event as free. The 120 coins are
  // there to show that nothing is taken.
  GameSettings::SetCoins(120);
  auto evt = event_test::MakeEvent(5);
  NonogramEventPopup* popup = PopupScreen::Instantiate(event_screens::EntryPopupTemplate());
  bool started = false;
  // The callback runs, and the popup closes, within the press: both are checked below without
  // running a frame.
  popup->SetEvent(evt, [&] { started = true; });
  EXPECT_EQ(popup->enterEventButtonText->text, "Play");
  popup->startEventButton->Press();
  EXPECT_TRUE(started);
  EXPECT_EQ(GameSettings::Coins(), 120);
  EXPECT_TRUE(popup->IsClosed());
}

TEST_F(EventScreensTest, PricedEntryChargesOrSaysWhatIsMissing) {
  GameSettings::SetEventsEntryPrice(300);
  // With 120 coins against a price of 300, the first press must not start the event, must leave
  // the balance alone and must keep the popup open, and the second popup names the gap: 300 - 120
  // = 180.
  GameSettings::SetCoins(120);
  auto evt = event_test::MakeEvent(5);
  NonogramEventPopup* popup = PopupScreen::Instantiate(event_screens::EntryPopupTemplate());
  int started = 0;
  popup->SetEvent(evt, [&] { ++started; });
  EXPECT_EQ(popup->enterEventButtonText->text, "Enter 300");
  popup->startEventButton->Press();
  FrameLoop::RunFrames(1);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(GameSettings::Coins(), 120);
  EXPECT_FALSE(popup->IsClosed());
  PopupNotEnoughCoins* missing = Find<PopupNotEnoughCoins>();
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->neededCoins, 180);

  // The same popup stays usable after the refusal. With exactly 300 coins the entry succeeds and
  // leaves 0, so a balance equal to the price is enough.
  GameSettings::SetCoins(300);
  popup->startEventButton->Press();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(GameSettings::Coins(), 0);
}

TEST_F(EventScreensTest, RewardsTextTotalsTheStageTiers) {
  auto evt = event_test::MakeEvent(5);
  // The default event has three stages, one for each reward tier: 5000 + 15000 + 40000 coins and 2
  // + 3 + 5 hints.
  EXPECT_EQ(NonogramEventPopup::GetRewardsString(*evt), "60000 coins\n10 hints\n");
  // Once all three hint tiers are zero, the hints line disappears altogether instead of reading "0
  // hints".
  for (auto set : {&GameSettings::SetEventsRewardsEasyHints, &GameSettings::SetEventsRewardsMedHints,
                   &GameSettings::SetEventsRewardsHardHints})
    set(0);
  EXPECT_EQ(NonogramEventPopup::GetRewardsString(*evt), "60000 coins\n");
}

TEST_F(EventScreensTest, PostcardTilesFollowTheCompletedLevels) {
  auto evt = event_test::MakeEvent(3, {9});
  Node* parent = Node::Create("Parent");
  NonogramEventPostcard* postcard = event_screens::PostcardTemplate().Instantiate(parent);
  // The second argument is the event id and the third the stage index. Together with the level
  // index they identify the record of a win animation already shown.
  postcard->SetEventStage(evt->eventStages[0], 3, 0);
  FrameLoop::RunFrames(1);
  // Three completed levels are indexes 0 to 2. Index 2 is the newest, so it gets its own state and
  // fades out; index 3 is next to play, and 4 to 8 stay locked. The 1.6 seconds that follow let
  // the fade finish, hence alpha 0 on all three solved tiles.
  postcard->SetCompletedLevels(3);
  FrameLoop::RunSeconds(1.6f);
  auto state = [&](int i) { return postcard->levelIcons[static_cast<size_t>(i)]->state(); };
  auto alpha = [&](int i) { return postcard->levelIcons[static_cast<size_t>(i)]->group->alpha; };
  EXPECT_EQ(state(0), S::Completed);
  EXPECT_EQ(state(1), S::Completed);
  EXPECT_EQ(state(2), S::LastCompleted);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(alpha(i), 0.f) << i;
  EXPECT_EQ(state(3), S::Current);
  for (int i = 4; i < 9; ++i) EXPECT_EQ(state(i), S::Locked) << i;
  EXPECT_EQ(alpha(3), 1.f);
  EXPECT_EQ(postcard->paintingsCounter->text, "3/9");
  // Level index 2 is the third level. This record is what makes the second postcard below skip the
  // LastCompleted state.
  EXPECT_TRUE(NonogramEventPostcard::AlreadyShownWinLevelAnimation(3, 0, 2));

  // Opened again: the last solved tile is simply gone, without its animation.
  NonogramEventPostcard* again = event_screens::PostcardTemplate().Instantiate(parent);
  again->SetEventStage(evt->eventStages[0], 3, 0);
  again->SetCompletedLevels(3);
  EXPECT_EQ(again->levelIcons[2]->state(), S::Completed);
}

TEST_F(EventScreensTest, TilesTileThePaintingInSquareRootColumns) {
  // Columns are the square root of the level count, rounded up: 5 levels need 3 columns and 10
  // need 4.
  const std::pair<int, int> cases[] = {{4, 2}, {5, 3}, {9, 3}, {10, 4}, {16, 4}};
  for (auto [n, columns] : cases) {
    auto evt = event_test::MakeEvent(1, {n});
    NonogramEventPostcard* postcard = event_screens::PostcardTemplate().Instantiate(Node::Create("P"));
    postcard->SetEventStage(evt->eventStages[0], 1, 0);
    const engine::GridLayout* grid = postcard->gridLayout.Get();
    EXPECT_EQ(grid->constraintCount, columns) << n;
    const engine::Vector2 painting = postcard->painting->node()->rect.sizeDelta;
    EXPECT_FLOAT_EQ(grid->cellSize.x, painting.x / static_cast<float>(columns)) << n;
    // The height is divided by the column count too, not by the number of rows, so cells keep the
    // painting's proportions. With 5 tiles in 3 columns, the 2 rows cover only two thirds of the
    // height.
    EXPECT_FLOAT_EQ(grid->cellSize.y, painting.y / static_cast<float>(columns)) << n;
    EXPECT_EQ(postcard->levelIcons.size(), static_cast<size_t>(n));
    EXPECT_EQ(postcard->paintingsCounter->text, "0/" + std::to_string(n));
  }
}

TEST_F(EventScreensTest, AFinishedStageJumpsToItsPostcardThenSlidesOn) {
  auto evt = event_test::MakeEvent(8, {4, 9});
  // The stored number is the index of the last completed level, counted from 0 over the whole
  // event. Index 3 is therefore the fourth and last level of the first stage, and the next level
  // belongs to stage 1.
  NonogramEventsState::SetCurrentLevel(*evt, 3);  // stage 0 just finished
  engine::Log::Capture capture;
  NonogramEventsUI* screen = NonogramEventsUI::Instantiate(event_screens::EventScreenTemplate(), evt);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(capture.Contains("NEED TO SHOW: True"));
  FrameLoop::RunFrames(3);
  // The finished postcard comes first, though the next level is already on the following one. The
  // slide to element 1 needs the longer run below.
  EXPECT_EQ(screen->postcardsScrollView->currentElement(), 0);
  FrameLoop::RunSeconds(1.6f);
  EXPECT_EQ(screen->postcardsScrollView->currentElement(), 1);
  screen->Close();
  FrameLoop::RunFrames(30);

  // Later openings go straight to the next postcard.
  engine::Log::Capture later;
  NonogramEventsUI* again = NonogramEventsUI::Instantiate(event_screens::EventScreenTemplate(), evt);
  EXPECT_TRUE(later.Contains("NEED TO SHOW: False"));
  FrameLoop::RunFrames(3);
  EXPECT_EQ(again->postcardsScrollView->currentElement(), 1);
}

TEST_F(EventScreensTest, StageRewardShowsOnlyTheCardsThatPay) {
  auto evt = event_test::MakeEvent(8, {4, 9});
  EventsManager::SetPlayingEvent(evt);
  NonogramEventsState::SetEventStarted(*evt);
  NonogramEventsState::SetCurrentLevel(*evt, 3);
  EventEndGameUI* end = PopupScreen::Instantiate(event_screens::EndGameTemplate());
  // These refs are taken while the end screen exists, because the last checks come after the
  // claim, when the card is gone. A Ref to a destroyed object tests false, which is how the
  // claimed card is recognised.
  engine::Ref<EventRewardUI> coins = end->coinReward, hints = end->hintReward;
  // The cards show the amounts passed in here, not the tier of the stage: stage 0 would pay 5000
  // by default, yet the card reads +15000. Zero hints keeps the hint card inactive.
  end->SetCompletedStage(evt->eventStages[0].levels[3].highRes, evt->eventStages[0].coverImage, 15000, 0);
  FrameLoop::RunSeconds(0.5f);
  end->buttonContinue->Press();  // level part: on to the stage part
  FrameLoop::RunSeconds(0.6f);
  end->buttonContinue->Press();  // stage part: on to the rewards
  FrameLoop::RunSeconds(0.6f);
  ASSERT_TRUE(coins);
  EXPECT_TRUE(coins->node()->activeSelf());
  EXPECT_EQ(coins->textComponent->text, "+15000");
  EXPECT_FALSE(hints->node()->activeSelf());
  coins->claimButton->Press();
  FrameLoop::RunSeconds(0.5f);
  EXPECT_FALSE(coins);  // claimed and gone
  EXPECT_TRUE(Find<NonogramEventsUI>());  // back to the event screen
}

TEST_F(EventScreensTest, MenuIconsForActiveConcludedAndExpiredEvents) {
  auto active = event_test::MakeEvent(1, {1});
  auto concluded = event_test::MakeEvent(2, {1});
  // The event has a single level, so index 0 is its last one and the event counts as concluded. It
  // gets no icon.
  NonogramEventsState::SetCurrentLevel(*concluded, 0);
  auto expired = event_test::MakeEvent(3, {1});
  Node* row = Node::Create("Row");
  // The row starts hidden, so the check below proves that the manager switches it on once there
  // are icons.
  row->SetActive(false);
  Node* owner = Node::Create("Owner");
  auto* manager = owner->AddComponent<EventsIconsManager>();
  manager->eventsIconPrefab = event_screens::EventsIconTemplate();
  manager->iconsContainer = row;
  manager->row = row;
  manager->OnLoadAvailableEvents({active, concluded});
  manager->OnEventExpired({expired});
  EXPECT_TRUE(row->activeSelf());
  // Only the active event's icon is in this list. The expired event's icon hangs in the same row
  // as its second child, but is not counted here.
  ASSERT_EQ(manager->icons.size(), 1u);
  EventsIcon* icon = manager->icons[0].Get();
  EXPECT_EQ(icon->nonogramEvent(), active);
  EXPECT_TRUE(icon->button->interactable);
  EXPECT_TRUE(icon->warningIcon->activeSelf());  // never entered
  ASSERT_EQ(row->childCount(), 2u);
  EventsIcon* grey = row->GetChild(1)->GetComponent<EventsIcon>();
  EXPECT_EQ(grey->nonogramEvent(), expired);
  EXPECT_FALSE(grey->button->interactable);

  // Entered: the badge goes the next time the icon is set.
  NonogramEventsState::SetEventStarted(*active);
  icon->SetIcon(active);
  EXPECT_FALSE(icon->warningIcon->activeSelf());
  // A second delivery rebuilds the row instead of doubling it.
  manager->OnLoadAvailableEvents({active});
  FrameLoop::RunFrames(1);
  // Two again: one icon for the active event and the grey one for the expired event.
  EXPECT_EQ(row->childCount(), 2u);
}

TEST_F(EventScreensTest, TappingAnEnteredEventOpensItsScreenWithoutCharge) {
  GameSettings::SetEventsEntryPrice(300);
  // 500 coins would cover the price of 300, so an unchanged balance shows that no charge was made,
  // not that it was unaffordable.
  GameSettings::SetCoins(500);
  auto evt = event_test::MakeEvent(4, {4});
  NonogramEventsState::SetEventStarted(*evt);
  Node* row = Node::Create("Row");
  EventsIcon* icon = event_screens::EventsIconTemplate().Instantiate(row);
  icon->SetEvent(evt);
  icon->button->Press();
  FrameLoop::RunFrames(1);
  EXPECT_TRUE(Find<NonogramEventsUI>());
  EXPECT_FALSE(Find<NonogramEventPopup>());
  EXPECT_EQ(GameSettings::Coins(), 500);
}

}  // namespace
