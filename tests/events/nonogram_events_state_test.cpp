// Progress in an event: global level indexes across stages, the last level
// of a stage and of the event, the entered flag and the stage rewards.
#include <gtest/gtest.h>

#include "economy/fresh_store.h"
#include "event_test_support.h"
#include "events/nonogram_events_state.h"

namespace {

// Checks the arithmetic that turns one stored number per event into stages and levels. That number
// is the index of the last completed level, counted from 0 across all stages, and -1 before the
// first win. With stages of 4, 9 and 16 levels, stage 0 holds indexes 0 to 3, stage 1 holds 4 to
// 12 and stage 2 holds 13 to 28. The fixture gives each test a fresh store, so progress starts
// from nothing.
class NonogramEventsStateTest : public FreshStoreTest {};

TEST_F(NonogramEventsStateTest, LevelStageCountsStagesInOrder) {
  auto evt = event_test::MakeEvent(1, {4, 9, 16});
  // Indexes outside the event are clamped: -1 gives the first stage, 29 and 100 the last. Only an
  // event without stages gives -1.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {3, 0}, {4, 1}, {12, 1}, {13, 2}, {28, 2}, {29, 2}, {100, 2}};
  for (auto [level, stage] : cases) EXPECT_EQ(NonogramEventsState::GetLevelStage(*evt, level), stage) << level;
  EXPECT_EQ(NonogramEventsState::GetLevelStage(*event_test::MakeEvent(2, {}), 0), -1);
  EXPECT_EQ(NonogramEventsState::GetTotalLevelsCount(*evt), 29);
}

TEST_F(NonogramEventsStateTest, LastPlayedLevelOfEachStage) {
  auto evt = event_test::MakeEvent(1, {4, 9, 16});
  EXPECT_EQ(NonogramEventsState::GetLastPlayedLevel(*evt), -1);
  // Index 6 fills stage 0, whose last local index is 3, and reaches 6 - 4 = 2 in stage 1. Stage 2
  // is untouched and reads -1.
  NonogramEventsState::SetCurrentLevel(*evt, 6);
  EXPECT_EQ(NonogramEventsState::GetLastPlayedLevelOfStage(*evt, 0), 3);
  EXPECT_EQ(NonogramEventsState::GetLastPlayedLevelOfStage(*evt, 1), 2);
  EXPECT_EQ(NonogramEventsState::GetLastPlayedLevelOfStage(*evt, 2), -1);
}

TEST_F(NonogramEventsStateTest, WinsWalkThroughStagesToTheEnd) {
  auto evt = event_test::MakeEvent(1, {4, 9, 16});
  for (int win = 1; win <= 29; ++win) {
    NonogramEventsState::CompleteLevel(*evt);
    // Win number n completes index n - 1, and the questions are about the level just completed.
    // Stages end after 4, 4 + 9 = 13 and 13 + 16 = 29 wins.
    const bool stageEnd = win == 4 || win == 13 || win == 29;
    EXPECT_EQ(NonogramEventsState::IsLastLevelOfStage(*evt), stageEnd) << win;
    EXPECT_EQ(NonogramEventsState::IsLastLevel(*evt), win == 29) << win;
    EXPECT_EQ(NonogramEventsState::IsEventConcluded(*evt), win == 29) << win;
  }
  EXPECT_EQ(NonogramEventsState::GetLastPlayedLevel(*evt), 28);
}

TEST_F(NonogramEventsStateTest, SingleLevelEventEndsAtOnce) {
  auto evt = event_test::MakeEvent(1, {1});
  // One win moves the index from -1 to 0, which is the last level of the stage and of the event at
  // once.
  NonogramEventsState::CompleteLevel(*evt);
  EXPECT_TRUE(NonogramEventsState::IsLastLevelOfStage(*evt));
  EXPECT_TRUE(NonogramEventsState::IsLastLevel(*evt));
  EXPECT_TRUE(NonogramEventsState::IsEventConcluded(*evt));
}

TEST_F(NonogramEventsStateTest, EnteredOnlyWithTheValueOne) {
  auto evt = event_test::MakeEvent(9);
  EXPECT_FALSE(NonogramEventsState::IsEventStarted(*evt));
  // The flag is compared with exactly 1, so another non-zero number does not count as entered.
  Store().SetInt("started-9", 2);
  EXPECT_FALSE(NonogramEventsState::IsEventStarted(*evt));
  NonogramEventsState::SetEventStarted(*evt);
  EXPECT_TRUE(NonogramEventsState::IsEventStarted(*evt));
  EXPECT_EQ(Store().GetInt("started-9"), 1);
}

TEST_F(NonogramEventsStateTest, RewardsByStageTier) {
  // From the third stage on the reward stays at the top tier, so events with more than three
  // stages still have a defined payout.
  const int coins[] = {5000, 15000, 40000, 40000, 40000, 40000};
  const int hints[] = {2, 3, 5, 5, 5, 5};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(NonogramEventsState::GetRewardCoins(s), coins[s]) << s;
    EXPECT_EQ(NonogramEventsState::GetRewardHints(s), hints[s]) << s;
  }
}

}  // namespace
