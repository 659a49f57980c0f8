// Achievements over the local service: the 22 rows and their thresholds, an
// unlock kept once across restarts, nothing while the game-services switch
// is off, the developer's button, the screen and the toast.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "economy/fresh_store.h"
#include "economy/game_settings.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tree.h"
#include "galleries/achievements.h"
#include "galleries/achievements_button.h"
#include "galleries/achievements_interface.h"
#include "galleries/achievements_manager.h"
#include "galleries/achievements_screen.h"
#include "galleries/achievements_service.h"
#include "scenes/achievements_screens.h"
#include "ui/popup_screen.h"

namespace {

using engine::FrameLoop;
using engine::Node;
using Names = std::vector<std::string>;

// Where the first graphic under `root` comes in the UI's drawing order (-1: none).
int DrawPosition(const Node* root) {
  // Walking batches through order, and items inside each batch, counts every graphic in the
  // sequence it is painted, so a larger position means painted later and therefore on top.
  std::vector<engine::UiBatch> batches;
  std::vector<int> order;
  engine::UiTree::Collect(batches, order);
  int position = 0;
  for (int b : order)
    for (const engine::UiItem& item : batches[b].items) {
      // Descendants count as well, so a root without a graphic of its own gets the position of its
      // first drawn child.
      if (item.node == root || item.node->IsChildOf(root)) return position;
      ++position;
    }
  return -1;
}

// Starts each test with no achievements service and a listener that copies every reported id into
// reported, in the order the unlocks happen. Tests call Init themselves, because some must change
// settings or the store first.
class AchievementsTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    FrameLoop::InitForTests();
    AchievementsInterface::Reset();
    // The handler captures this, so it must be removed by its token in TearDown before the fixture
    // object is gone.
    token = LocalAchievementsService::onUnlocked.Add([this](const std::string& id) { reported.push_back(id); });
  }
  void TearDown() override {
    LocalAchievementsService::onUnlocked.Remove(token);
    // A static hook outlives the test that set it; left in place, it could be called in a later
    // test whose scene no longer has the screen.
    LocalAchievementsService::showScreen = nullptr;
    AchievementsInterface::Reset();
    FrameLoop::InitForTests();
    FreshStoreTest::TearDown();
  }
  // The names of the stored unlocks, in table order.
  static Names Stored() {
    Names out;
    // Walking the table instead of the stored list gives table order whatever order the unlocks
    // came in, so tests can compare with a fixed list.
    for (const Achievement& a : Achievements::All())
      if (LocalAchievementsService::IsUnlocked(a.id)) out.emplace_back(a.name);
    return out;
  }
  // What a later start sees: a new service over the same store.
  static void Restart() {
    // Both the service and the settings are dropped before Init, so what a test sees afterwards
    // has to come from the store. The onUnlocked listener stays, and reported goes on growing
    // across the restart.
    AchievementsInterface::Reset();
    GameSettings::ResetInstance();
    AchievementsInterface::Init();
  }

  engine::EventToken token = 0;
  std::vector<std::string> reported;
};

TEST_F(AchievementsTest, TwentyTwoRowsWithTheirOwnIdentifiersInAscendingThresholds) {
  std::set<std::string_view> names, ids;
  // Inserting into a set yields false for a duplicate, so a repeated name or id fails at its own
  // row. The final size of names then equals the number of rows.
  for (const Achievement& a : Achievements::All()) {
    EXPECT_TRUE(names.insert(a.name).second) << a.name;
    EXPECT_TRUE(ids.insert(a.id).second) << a.id;
    EXPECT_EQ(a.id.size(), 16u) << a.name;
    // Addresses are compared, so ById has to return the row inside the table and not a copy of it.
    EXPECT_EQ(Achievements::ById(a.id), &a);
  }
  EXPECT_EQ(names.size(), 22u);
  for (size_t i = 1; i < Achievements::COUNT; ++i) {
    const Achievement& a = Achievements::All()[i - 1];
    const Achievement& b = Achievements::All()[i];
    // Only neighbouring rows are compared, and pairs where the counter changes are skipped. This
    // covers a whole counter only while its rows stay next to each other in the table.
    if (a.counter == b.counter) {
      EXPECT_LT(a.threshold, b.threshold) << b.name;
    }
  }
}

// The two steps are plain function pointers, so a lambda used here cannot capture anything; that
// suffices because the settings and the manager are reached through static functions.
struct ThresholdCase {
  const char* what;
  void (*arrange)();
  void (*check)();
  Names unlocked;
};

TEST_F(AchievementsTest, EachCheckUnlocksEveryRowItsCounterHasReached) {
  // A threshold counts as reached when the counter equals it: 9 sections unlock nothing, while 10
  // trophies include TrophiesWon10. One jump of the counter unlocks all lower rows too, as 450
  // sections do with six rows.
  const ThresholdCase cases[] = {
      {"9 sections", [] { GameSettings::SetCompletedSections(9); }, AchievementsManager::OnCompleteLevels, {}},
      {"24 to 25 sections", [] { GameSettings::SetCompletedSections(25); }, AchievementsManager::OnCompleteLevels,
       {"SectionsSolved10", "SectionsSolved25"}},
      {"450 sections", [] { GameSettings::SetCompletedSections(450); }, AchievementsManager::OnCompleteLevels,
       {"SectionsSolved10", "SectionsSolved25", "SectionsSolved50", "SectionsSolved125", "SectionsSolved250",
        "SectionsSolved450"}},
      {"49 flawless", [] { GameSettings::SetFlawlessCompletedSections(49); },
       AchievementsManager::OnCompleteFlawlessLevels, {"FlawlessSections10", "FlawlessSections25"}},
      {"100 paintings", [] { GameSettings::SetCompletedPortraits(100); }, AchievementsManager::OnRevealPaintings,
       {"PaintingsCompleted5", "PaintingsCompleted10", "PaintingsCompleted25", "PaintingsCompleted50",
        "PaintingsCompleted100"}},
      {"10 daily stars", [] { GameSettings::SetDailyChallengesScore(10); },
       AchievementsManager::OnCompleteDailyChallenges, {"DailyStars5", "DailyStars10"}},
      {"no trophy", [] {}, AchievementsManager::OnEarnTrophy, {}},
      {"10 trophies",
       [] {
         // Earns ten separate trophies, 0, 7, 14 and so on to 63. The gaps show that earned
         // trophies are counted wherever they lie.
         for (int month = 0; month < 10; ++month) GameSettings::SetTrophyEarned(month * 7);
       },
       AchievementsManager::OnEarnTrophy, {"TrophiesWon1", "TrophiesWon5", "TrophiesWon10"}},
      {"a daily reward", [] {}, AchievementsManager::OnVIP, {"DailyRewardReceived"}},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected lists hold only the case's own rows, so earlier unlocks must be gone before
    // Init. The listener survives Reset, which is why reported is emptied separately.
    Clear();
    AchievementsInterface::Reset();
    AchievementsInterface::Init();
    reported.clear();
    c.arrange();
    c.check();
    EXPECT_EQ(Stored(), c.unlocked);
    EXPECT_EQ(reported.size(), c.unlocked.size());
  }
}

TEST_F(AchievementsTest, AnUnlockIsStoredAndReportedOnceAcrossRestarts) {
  AchievementsInterface::Init();
  GameSettings::SetCompletedSections(10);
  AchievementsManager::OnCompleteLevels();
  // Within the run the list is not refreshed, so the check reports it again:
  // the service keeps it once and tells of it once.
  AchievementsManager::OnCompleteLevels();
  // Comparing the whole list, not just looking for the id, is what catches a second report.
  EXPECT_EQ(reported, (std::vector<std::string>{"ach_sections_010"}));
  // Pins the exact stored text, so a change to the format or to an id, either of which would
  // affect lists already saved, shows up here.
  EXPECT_EQ(Store().GetString(LocalAchievementsService::PREFS_UNLOCKED), "{\"list\":[\"ach_sections_010\"]}");

  Restart();
  EXPECT_TRUE(AchievementsInterface::IsAchievementCompleted("ach_sections_010"));
  // The counter is still 10, so this check must add nothing; the exact list expected below would
  // show a repeated first id.
  AchievementsManager::OnCompleteLevels();
  GameSettings::SetCompletedSections(25);
  AchievementsManager::OnCompleteLevels();
  EXPECT_EQ(reported, (std::vector<std::string>{"ach_sections_010", "ach_sections_025"}));
  EXPECT_EQ(Stored(), (Names{"SectionsSolved10", "SectionsSolved25"}));
}

TEST_F(AchievementsTest, NothingIsReportedWhileTheGameServicesSwitchIsOff) {
  // The switch goes off before Init, so the service is never started in the first half of the
  // test.
  GameSettings::SetSocialPlatformsOn(false);
  // Both flags start at the opposite of what is expected, so the test passes only if the callback
  // ran, and ran before Init returned.
  bool finished = false, signedIn = true;
  AchievementsInterface::Init([&](bool in) {
    finished = true;
    signedIn = in;
  });
  EXPECT_TRUE(finished);
  EXPECT_FALSE(signedIn);
  EXPECT_FALSE(AchievementsInterface::IsInitiated());
  engine::Log::Capture log;
  GameSettings::SetCompletedSections(50);
  AchievementsManager::OnCompleteLevels();
  AchievementsManager::OnVIP();
  EXPECT_TRUE(reported.empty());
  // The key must be absent altogether, not present with an empty list.
  EXPECT_FALSE(Store().HasKey(LocalAchievementsService::PREFS_UNLOCKED));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Services not initiated"));

  // Switched on, the player is signed in and the next check reports.
  GameSettings::SetSocialPlatformsOn(true);
  // Turning the setting on is enough; the test makes no second call to Init.
  EXPECT_TRUE(AchievementsInterface::IsInitiated());
  AchievementsManager::OnCompleteLevels();
  // The counter kept its 50 while the service was off, so one check catches up on all three
  // section rows. The daily reward has no such counter here: its earlier call is lost and
  // DailyRewardReceived is not in the list.
  EXPECT_EQ(Stored(), (Names{"SectionsSolved10", "SectionsSolved25", "SectionsSolved50"}));
  // Off again: signed out, nothing more.
  GameSettings::SetSocialPlatformsOn(false);
  EXPECT_FALSE(AchievementsInterface::IsInitiated());
}

TEST_F(AchievementsTest, ADamagedStoredListReadsAsNoneAndIsKeptAside) {
  // The closing brackets are missing, so the text is not valid JSON although the id in it can
  // still be read by eye.
  Store().SetString(LocalAchievementsService::PREFS_UNLOCKED, "{\"list\":[\"ach_sections_010\"");
  AchievementsInterface::Init();
  EXPECT_FALSE(AchievementsInterface::IsAchievementCompleted("ach_sections_010"));
  AchievementsManager::OnVIP();
  EXPECT_EQ(Stored(), (Names{"DailyRewardReceived"}));
  // The new unlock has been written under the normal key, so the old text survives only in the
  // copy with the .damaged suffix.
  EXPECT_EQ(Store().GetString(std::string(LocalAchievementsService::PREFS_UNLOCKED) + ".damaged"),
            "{\"list\":[\"ach_sections_010\"");
}

TEST_F(AchievementsTest, TheTestButtonCyclesThroughTwentyOneAchievements) {
  AchievementsInterface::Init();
  Node* n = Node::Create("TestButton");
  auto* button = n->AddComponent<AchievementsTestButton>();
  // One press more than the cycle is long: presses 1 to 21 unlock different rows and the 22nd
  // comes round to the first.
  for (int i = 0; i < 22; ++i) button->Call();
  EXPECT_EQ(Stored().size(), 21u);
  // The daily reward is the one row of the 22 that the button leaves out.
  EXPECT_FALSE(LocalAchievementsService::IsUnlocked("ach_dailyreward1"));
  // After 22 presses the counter reads 1, so it wraps at 21 instead of growing.
  EXPECT_EQ(button->calls, 1);
  EXPECT_EQ(reported.front(), "ach_painting_100");
  EXPECT_EQ(reported.size(), 21u) << "the 22nd press repeats the first, already unlocked";
}

TEST_F(AchievementsTest, TheScreenShowsUnlockedRowsWithACheckAndLockedOnesWithProgress) {
  AchievementsInterface::Init();
  // Twelve lies between the first two section thresholds: row 0 (10) is unlocked and row 1 (25)
  // shows its progress as 12 / 25.
  GameSettings::SetCompletedSections(12);
  // The unlock comes before Mount, so the toast does not exist yet and must not announce it later.
  AchievementsManager::OnCompleteLevels();
  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  achievements_screens::Mount(canvas);
  AchievementsInterface::ShowAchievementsUI();
  FrameLoop::RunFrame();
  auto* screen = Node::Find("AchievementsScreen")->GetComponent<AchievementsScreen>();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->UnlockedCount(), 1);
  EXPECT_EQ(screen->summaryText->text, "1 of 22 unlocked");
  std::vector<AchievementRow*> rows = screen->rowsParent->GetComponentsInChildren<AchievementRow>();
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_TRUE(rows[0]->Unlocked());
  EXPECT_TRUE(rows[0]->check->activeSelf());
  EXPECT_FALSE(rows[0]->progress->activeSelf());
  EXPECT_FALSE(rows[1]->Unlocked());
  EXPECT_TRUE(rows[1]->progress->activeSelf());
  EXPECT_EQ(rows[1]->progressText->text, "12 / 25");

  // The toast told of the unlock made before; one made now shows in the open list.
  auto* toast = Node::Find("Canvas/AchievementToast")->GetComponent<AchievementToast>();
  EXPECT_FALSE(toast->card->activeSelf()) << "no toast for an unlock made before the scene";
  // Crosses the next threshold while the list is open, so the same event has to refresh the screen
  // and raise the toast.
  GameSettings::SetCompletedSections(25);
  AchievementsManager::OnCompleteLevels();
  FrameLoop::RunFrame();
  EXPECT_EQ(screen->UnlockedCount(), 2);
  EXPECT_TRUE(toast->Showing());
  EXPECT_TRUE(toast->card->activeSelf());
  EXPECT_EQ(toast->nameText->text, "Warming up");
  EXPECT_GT(DrawPosition(toast->card.Get()), DrawPosition(screen->node())) << "the toast draws above an open popup";
  // Waits for the full show time plus three fades, one more than a fade at each end would take, so
  // the card is surely hidden by then.
  FrameLoop::RunSeconds(AchievementToast::SHOW_TIME + 3 * AchievementToast::FADE_TIME);
  EXPECT_FALSE(toast->card->activeSelf());
}

}  // namespace
