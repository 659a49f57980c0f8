/*
 * Checks the record of started and finished paintings that LevelHistory keeps in memory and as one
 * JSON text in the key-value store, and the text and stored forms of LevelInfo. Most tests load
 * the record first, since its operations refuse to work before that, then add a level and report
 * sections through the entry that AddLevel returned. Adding and updating save on their own, so the
 * tests compare the stored text straight after a call. Further tests cover how damaged text is
 * mended or set aside at load and how a random painting is picked once some or all are used.
 */
#include "progress/level_history.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "economy/fresh_store.h"
#include "economy/prefs.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// Text is compared byte for byte, so the order of the five lists, the missing spaces and the
// writing of empty lists are all part of the stored format.
constexpr const char* EMPTY_HISTORY_TEXT =
    R"({"easyLevels":[],"mediumLevels":[],"hardLevels":[],"dailyLevels":[],"eventLevels":[]})";
// Compared for equality with each logged line, so a change to the wording in LevelHistory has to
// be made here too.
constexpr const char* NOT_LOADED = "cannot call functions without loading completed levels";

class LevelHistoryTest : public FreshStoreTest {
 protected:
  // Reads through the class's own key constant, while Load and several tests spell the key out.
  // Renaming the constant's value therefore fails the round trips instead of silently orphaning
  // stored progress.
  static std::string Stored() { return Store().GetString(LevelHistory::PREFS_COMPLETED_LEVELS); }
  static LevelInfo Easy(int index) { return LevelInfo(GameMode::Default, LevelDifficulty::Easy, index); }
  // A history whose list of (Default, difficulty) holds these entries.
  static void Load(const std::string& text) {
    // The text has to be stored before loading, because loading reads it from the store. A later
    // call replaces the record in memory too, so entry and list pointers from before it no longer
    // describe the current record.
    Store().SetString("completed-levels", text);
    LevelHistory::LoadCompletedLevels();
  }
};

TEST_F(LevelHistoryTest, NoStoredKeyGivesFiveEmptyListsAndTheFirstAddStoresIt) {
  LevelHistory::LoadCompletedLevels();
  ASSERT_NE(LevelHistory::instance(), nullptr);
  EXPECT_EQ(Prefs::Encode(*LevelHistory::instance()), EMPTY_HISTORY_TEXT);
  // Loading with no stored key writes nothing; the key first appears with the AddLevel below.
  EXPECT_FALSE(Store().HasKey("completed-levels"));

  auto level = LevelHistory::AddLevel(Easy(5));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->index, 5);
  EXPECT_EQ(level->completedParts, PortraitSection::None);
  // No Save call comes before this: AddLevel has already written the whole record, with the new
  // entry at 0 sections.
  EXPECT_EQ(Stored(), R"({"easyLevels":[{"index":5,"completedParts":0}],"mediumLevels":[],"hardLevels":[],)"
                      R"("dailyLevels":[],"eventLevels":[]})");
}

TEST_F(LevelHistoryTest, PlayingTwoSectionsStoresTheDocumentedText) {
  LevelHistory::LoadCompletedLevels();
  auto level = LevelHistory::AddLevel(Easy(5));
  LevelHistory::UpdateLevel(level, PortraitSection::LowerLeft);
  LevelHistory::UpdateLevel(level, PortraitSection::UpperLeft);
  // Sections are bits that add up: LowerLeft is 1 and UpperLeft is 2, so the two updates give 1 +
  // 2 = 3.
  EXPECT_EQ(Stored(),
            R"({"easyLevels":[{"index":5,"completedParts":3}],"mediumLevels":[],"hardLevels":[],"dailyLevels":[],"eventLevels":[]})");
  // Each painting lands in its own difficulty's list, in start order.
  LevelHistory::AddLevel(LevelInfo(GameMode::Default, LevelDifficulty::Hard, 40));
  // Index 0 is a real painting, so it must be stored like the others and not be taken for "no
  // level".
  LevelHistory::AddLevel(LevelInfo(GameMode::Default, LevelDifficulty::Medium, 0));
  // Index 2 goes in after 40 and stays behind it: the lists keep the order of adding and are not
  // sorted, which GetLastLevel relies on.
  LevelHistory::AddLevel(LevelInfo(GameMode::Default, LevelDifficulty::Hard, 2));
  EXPECT_EQ(Stored(), R"({"easyLevels":[{"index":5,"completedParts":3}],"mediumLevels":[{"index":0,"completedParts":0}],)"
                      R"("hardLevels":[{"index":40,"completedParts":0},{"index":2,"completedParts":0}],)"
                      R"("dailyLevels":[],"eventLevels":[]})");
}

TEST_F(LevelHistoryTest, StoredFormRoundTrips) {
  const std::string text =
      R"({"easyLevels":[{"index":5,"completedParts":3}],"mediumLevels":[],"hardLevels":[],"dailyLevels":[],"eventLevels":[]})";
  Load(text);
  auto* history = LevelHistory::instance();
  ASSERT_EQ(history->easyLevels.size(), 1u);
  EXPECT_EQ(history->easyLevels[0]->index, 5);
  EXPECT_EQ(history->easyLevels[0]->completedParts, PortraitSection::LowerLeft | PortraitSection::UpperLeft);
  // Saving a record that was loaded and left unchanged must reproduce the same bytes, or stored
  // progress would drift with each launch.
  LevelHistory::Save();
  EXPECT_EQ(Stored(), text);

  // All five lists hold something here, and the masks 0, 1, 3, 7 and 15 are what playing the
  // sections in order leaves behind, so the check at load has no reason to drop an entry.
  const std::string full =
      R"({"easyLevels":[{"index":0,"completedParts":15},{"index":41,"completedParts":1}],)"
      R"("mediumLevels":[{"index":3,"completedParts":7}],"hardLevels":[{"index":2,"completedParts":0}],)"
      R"("dailyLevels":[{"index":1,"completedParts":15}],"eventLevels":[{"index":9,"completedParts":3}]})";
  Load(full);
  LevelHistory::Save();
  EXPECT_EQ(Stored(), full);
}

TEST_F(LevelHistoryTest, MissingListsStayEmptyAndUnknownMembersAreIgnored) {
  // The entry has no completedParts and must read as no sections done. The extra members "note"
  // and "future" must not make the text fail to decode.
  Load(R"({"hardLevels":[{"index":4,"note":"x"}],"future":1})");
  auto* history = LevelHistory::instance();
  ASSERT_EQ(history->hardLevels.size(), 1u);
  EXPECT_EQ(history->hardLevels[0]->index, 4);
  EXPECT_EQ(history->hardLevels[0]->completedParts, PortraitSection::None);
  EXPECT_TRUE(history->easyLevels.empty());
}

// Entries no game writes are left out with one line, the text kept aside;
// the sound entries stay, and the next launch finds nothing to say.
TEST_F(LevelHistoryTest, EntriesNoGameWritesAreLeftOutOnceAndTheTextKeptAside) {
  // Three easy entries go: index -3 is negative, the second index 2 is a duplicate, and the mask 5
  // is 1 + 4, which skips UpperLeft's 2. The first index 2 with mask 3 stays. In the daily list a
  // lone 4 is valid, because the order of sections is not required there.
  const std::string damaged =
      R"({"easyLevels":[{"index":-3,"completedParts":1},{"index":2,"completedParts":3},)"
      R"({"index":2,"completedParts":0},{"index":5,"completedParts":5}],)"
      R"("dailyLevels":[{"index":0,"completedParts":4}]})";
  // The capture has to exist before Load, as the warning is logged while loading.
  engine::Log::Capture log;
  Load(damaged);
  auto* history = LevelHistory::instance();
  ASSERT_EQ(history->easyLevels.size(), 1u);
  EXPECT_EQ(history->easyLevels[0]->index, 2);
  EXPECT_EQ(history->easyLevels[0]->completedParts, static_cast<PortraitSection>(3));
  ASSERT_EQ(history->dailyLevels.size(), 1u) << "a daily quadrant is no section out of order";
  // One warning covers all three dropped entries and gives their number, so a badly damaged text
  // does not flood the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("3 entries"));
  // The copy kept aside is the complete original text, including the entries that were sound.
  EXPECT_EQ(Store().GetString("completed-levels.damaged"), damaged);
  // This second load takes its text from the store. It can be silent only if the first load also
  // wrote the mended record back.
  engine::Log::Capture again;
  LevelHistory::LoadCompletedLevels();
  EXPECT_EQ(again.Count(engine::LogLevel::Warning), 0u) << "stored mended";
}

TEST_F(LevelHistoryTest, UpdateLevelAddsSectionsSavesAndCounts) {
  LevelHistory::LoadCompletedLevels();
  auto level = LevelHistory::AddLevel(Easy(5));
  LevelHistory::UpdateLevel(level, PortraitSection::LowerLeft);
  // UpdateLevel changes the very entry it is handed, so the caller's pointer shows the new
  // sections without another lookup.
  EXPECT_EQ(level->completedParts, PortraitSection::LowerLeft);
  EXPECT_NE(Stored().find(R"({"index":5,"completedParts":1})"), std::string::npos);
  // Each update counts one section, but a portrait counts only when its mask becomes full: 1
  // section and 0 portraits now, 4 sections and 1 portrait after the loop below.
  EXPECT_EQ(GameSettings::CompletedSections(), 1);
  EXPECT_EQ(GameSettings::CompletedPortraits(), 0);

  // The remaining sections come in the fixed playing order, which takes the mask from 1 to 15.
  for (auto s : {PortraitSection::UpperLeft, PortraitSection::UpperRight, PortraitSection::LowerRight}) {
    LevelHistory::UpdateLevel(level, s);
  }
  EXPECT_EQ(level->completedParts, PortraitSection::All);
  EXPECT_NE(Stored().find(R"({"index":5,"completedParts":15})"), std::string::npos);
  EXPECT_EQ(GameSettings::CompletedSections(), 4);
  EXPECT_EQ(GameSettings::CompletedPortraits(), 1);
  EXPECT_EQ(LevelHistory::GetLevelState(Easy(5)), PortraitSection::All);
}

TEST_F(LevelHistoryTest, HeldEntryStaysValidWhileTheListGrows) {
  LevelHistory::LoadCompletedLevels();
  auto first = LevelHistory::AddLevel(Easy(0));
  // Adding 41 more entries makes a growing list move its storage. The entry held from before must
  // still be the one in the list, which the update through it and the lookup by index prove
  // together.
  for (int i = 1; i < 42; ++i) LevelHistory::AddLevel(Easy(i));
  LevelHistory::UpdateLevel(first, PortraitSection::LowerLeft);
  EXPECT_EQ(LevelHistory::GetLevelState(Easy(0)), PortraitSection::LowerLeft);
}

TEST_F(LevelHistoryTest, LastLevelIsTheMostRecentlyAddedEvenIfAnOlderOneIsIncomplete) {
  LevelHistory::LoadCompletedLevels();
  auto older = LevelHistory::AddLevel(Easy(8));
  LevelHistory::UpdateLevel(older, PortraitSection::LowerLeft);
  LevelHistory::AddLevel(Easy(3));
  // Index 8 is still unfinished, but 3 was added later, so the end of the list decides and not the
  // state of the entries. An empty list gives null, as the next line shows.
  EXPECT_EQ(LevelHistory::GetLastLevel(GameMode::Default, LevelDifficulty::Easy)->index, 3);
  EXPECT_EQ(LevelHistory::GetLastLevel(GameMode::Default, LevelDifficulty::Medium), nullptr);
}

TEST_F(LevelHistoryTest, ListsByModeAndDifficulty) {
  LevelHistory::LoadCompletedLevels();
  // The expected values below are addresses inside this record, so GetLevelsList must hand out the
  // list itself and not a copy. Reloading in this test could make them stale.
  auto* h = LevelHistory::instance();
  struct Case {
    GameMode mode;
    LevelDifficulty difficulty;
    LevelHistory::LevelList* expected;
  };
  // In Default mode the difficulty None falls to the hard list, and DailyChallenge gives the same
  // list for None and Easy. A mode outside the enum gives null, which callers have to check.
  const Case cases[] = {
      {GameMode::Default, LevelDifficulty::Easy, &h->easyLevels},
      {GameMode::Default, LevelDifficulty::Medium, &h->mediumLevels},
      {GameMode::Default, LevelDifficulty::Hard, &h->hardLevels},
      {GameMode::Default, LevelDifficulty::None, &h->hardLevels},
      {GameMode::DailyChallenge, LevelDifficulty::None, &h->dailyLevels},
      {GameMode::DailyChallenge, LevelDifficulty::Easy, &h->dailyLevels},
      {GameMode::Event, LevelDifficulty::Hard, &h->eventLevels},
      {static_cast<GameMode>(7), LevelDifficulty::Easy, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelHistory::GetLevelsList(c.mode, c.difficulty), c.expected)
        << static_cast<int>(c.mode) << " " << static_cast<int>(c.difficulty);
  }
}

TEST_F(LevelHistoryTest, NextSectionFollowsTheFixedOrder) {
  using PS = PortraitSection;
  const std::pair<PS, PS> cases[] = {
      {PS::None, PS::LowerLeft},
      {PS::LowerLeft, PS::UpperLeft},
      {PS::LowerLeft | PS::UpperLeft, PS::UpperRight},
      {PS::LowerLeft | PS::UpperLeft | PS::UpperRight, PS::LowerRight},
  };
  // Nothing is loaded in this test: GetNextSection works from the level it is given alone and
  // needs no record.
  for (auto [done, next] : cases) {
    EXPECT_EQ(LevelHistory::GetNextSection(LevelHistory::Level(0, done)), next);
  }
}

TEST_F(LevelHistoryTest, DuplicateAddIsRefusedAndChangesNothing) {
  LevelHistory::LoadCompletedLevels();
  LevelHistory::AddLevel(Easy(5));
  std::string before = Stored();
  engine::Log::Capture log;
  // The refusal returns null and logs a warning, not an error. The entry already listed keeps its
  // place and its sections.
  EXPECT_EQ(LevelHistory::AddLevel(Easy(5)), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "YOU'RE TRYING TO OVERRIDE AN ALREADY ADDED LEVEL"));
  EXPECT_EQ(LevelHistory::instance()->easyLevels.size(), 1u);
  EXPECT_EQ(Stored(), before);
  // The same index in another difficulty is another painting.
  EXPECT_NE(LevelHistory::AddLevel(LevelInfo(GameMode::Default, LevelDifficulty::Medium, 5)), nullptr);
}

TEST_F(LevelHistoryTest, EveryOperationNeedsALoadedRecord) {
  engine::Log::Capture log;
  // Nothing has been loaded in this test, so each of the seven operations called from here on must
  // log one error and give its "nothing" value: null, None or -1.
  LevelHistory::Save();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(LevelHistory::AddLevel(Easy(1)), nullptr);
  EXPECT_EQ(LevelHistory::GetLevelsList(GameMode::Default, LevelDifficulty::Easy), nullptr);
  // Built by hand because AddLevel returns null here. It shows that UpdateLevel leaves even a
  // valid entry alone when there is no record to save it in.
  auto stray = std::make_shared<LevelHistory::Level>(1, PortraitSection::None);
  LevelHistory::UpdateLevel(stray, PortraitSection::LowerLeft);
  EXPECT_EQ(stray->completedParts, PortraitSection::None);
  EXPECT_EQ(LevelHistory::GetLevelState(Easy(1)), PortraitSection::None);
  EXPECT_EQ(LevelHistory::GetLastLevel(GameMode::Default, LevelDifficulty::Easy), nullptr);
  EXPECT_EQ(LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 42, LevelDifficulty::Easy), -1);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_EQ(line.text, NOT_LOADED);
  }
  // Seven calls, seven lines: an operation that calls another one internally must not report the
  // same cause twice.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 7u);
  // The store must have no key at all, so the refused update wrote neither the history nor a
  // counter.
  EXPECT_TRUE(Store().Keys().empty());
  EXPECT_EQ(GameSettings::CompletedSections(), 0);
}

TEST_F(LevelHistoryTest, UnknownModeAndNullLevelAreRefused) {
  LevelHistory::LoadCompletedLevels();
  engine::Log::Capture log;
  // The mode 7 belongs to no list, so there is nowhere to put the level. This and the null update
  // below log one error each and store nothing.
  EXPECT_EQ(LevelHistory::AddLevel(LevelInfo(static_cast<GameMode>(7), LevelDifficulty::Easy, 0)), nullptr);
  LevelHistory::UpdateLevel(nullptr, PortraitSection::LowerLeft);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_FALSE(Store().HasKey("completed-levels"));
  EXPECT_EQ(GameSettings::CompletedSections(), 0);
}

TEST_F(LevelHistoryTest, ClearSavedPrefsDeletesTheKeyButKeepsTheRecord) {
  LevelHistory::LoadCompletedLevels();
  auto level = LevelHistory::AddLevel(Easy(2));
  LevelHistory::ClearSavedPrefs();
  EXPECT_FALSE(Store().HasKey("completed-levels"));
  EXPECT_EQ(LevelHistory::instance()->easyLevels.size(), 1u);
  // The record in memory outlives the deleted key, so the next update writes it out whole again.
  // Clearing the stored key alone does not reset progress within a running game.
  LevelHistory::UpdateLevel(level, PortraitSection::LowerLeft);
  EXPECT_NE(Stored().find(R"({"index":2,"completedParts":1})"), std::string::npos);

  LevelHistory::ClearSavedPrefs();
  // AddLevel brings the key back in the same way: index 2 returns with its section although only 3
  // was added after the clearing.
  LevelHistory::AddLevel(Easy(3));
  EXPECT_EQ(Stored(), R"({"easyLevels":[{"index":2,"completedParts":1},{"index":3,"completedParts":0}],)"
                      R"("mediumLevels":[],"hardLevels":[],"dailyLevels":[],"eventLevels":[]})");
}

TEST_F(LevelHistoryTest, NotUsedRandomLevelPicksOnlyFreePaintings) {
  // The second argument of the pick is the number of paintings, so 3 means the indices 0 to 2.
  // With 0 and 2 used, 1 is the only answer for any seed.
  Load(R"({"easyLevels":[{"index":0,"completedParts":15},{"index":2,"completedParts":15}]})");
  for (uint32_t seed = 0; seed < 50; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 3, LevelDifficulty::Easy), 1);
  }
  std::set<int> seen;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    engine::Random::InitState(seed);
    int index = LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 42, LevelDifficulty::Easy);
    // With 42 paintings, 0 and 2 stay excluded, which leaves 40 free ones. Two hundred seeds
    // should reach far more than the 20 distinct indices asked for below.
    EXPECT_TRUE(index >= 1 && index < 42 && index != 2) << index;
    seen.insert(index);
  }
  EXPECT_GT(seen.size(), 20u) << "spread over the free paintings";
  EXPECT_EQ(LevelHistory::instance()->easyLevels.size(), 2u) << "a free pick changes nothing";
}

TEST_F(LevelHistoryTest, NotUsedRandomLevelDrawsEveryFreePaintingEvenly) {
  // Used and free indices alternate, leaving 1, 3 and 5 of the six. Each should come up about 3000
  // / 3 = 1000 times, and the loop below accepts 851 to 1149.
  Load(R"({"mediumLevels":[{"index":0,"completedParts":15},{"index":2,"completedParts":15},{"index":4,"completedParts":15}]})");
  engine::Random::InitState(7);
  std::map<int, int> counts;
  const int draws = 3000;
  for (int i = 0; i < draws; ++i) ++counts[LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 6, LevelDifficulty::Medium)];
  // Checked before the loop, because reading counts[free] there would insert a missing index with
  // a count of 0.
  ASSERT_EQ(counts.size(), 3u);
  for (int free : {1, 3, 5}) {
    EXPECT_GT(counts[free], draws / 3 - 150) << free;
    EXPECT_LT(counts[free], draws / 3 + 150) << free;
  }
  // Drawn from the shared generator: the same seed gives the same painting.
  engine::Random::InitState(123);
  const int first = LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 42, LevelDifficulty::Medium);
  engine::Random::InitState(123);
  EXPECT_EQ(LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 42, LevelDifficulty::Medium), first);
}

TEST_F(LevelHistoryTest, WhenEveryPaintingIsUsedACompleteOneStartsOver) {
  // The list order is the order of finishing, so 2 was finished last and must not come straight
  // back. That leaves 1 and 0 to choose from.
  const std::string text =
      R"({"easyLevels":[{"index":1,"completedParts":15},{"index":0,"completedParts":15},{"index":2,"completedParts":15}]})";
  std::set<int> seen;
  for (uint32_t seed = 0; seed < 40; ++seed) {
    // Reloaded for each seed, because the AddLevel at the end of a round restarts an entry and
    // moves it to the end.
    Load(text);
    std::string stored = Stored();
    engine::Random::InitState(seed);
    engine::Log::Capture log;
    int index = LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 3, LevelDifficulty::Easy);
    ASSERT_TRUE(index == 0 || index == 1) << "never the painting finished last: " << index;
    seen.insert(index);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "starts over"));
    EXPECT_EQ(Stored(), stored) << "nothing stored until the painting is added again";

    // The controller's next step succeeds and replays it from its first section.
    auto level = LevelHistory::AddLevel(Easy(index));
    ASSERT_TRUE(level);
    // The restarted entry has lost its 15, so play begins with the first section again.
    EXPECT_EQ(LevelHistory::GetNextSection(*level), PortraitSection::LowerLeft);
    EXPECT_EQ(LevelHistory::GetLastLevel(GameMode::Default, LevelDifficulty::Easy), level);
    // The old entry is replaced and not joined by a second one, which keeps each index unique in
    // its list.
    EXPECT_EQ(LevelHistory::instance()->easyLevels.size(), 3u);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(LevelHistoryTest, WhenTheOnlyPaintingIsUsedItStartsOver) {
  Load(R"({"easyLevels":[{"index":0,"completedParts":15}]})");
  // The only painting is also the one finished last. The rule against repeating it gives way,
  // since there is nothing else to offer.
  EXPECT_EQ(LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 1, LevelDifficulty::Easy), 0);
  EXPECT_NE(LevelHistory::AddLevel(Easy(0)), nullptr);
}

TEST_F(LevelHistoryTest, NoPaintingToGiveIsAnError) {
  // Every index listed but none complete: nothing may be restarted.
  Load(R"({"easyLevels":[{"index":0,"completedParts":15},{"index":1,"completedParts":3}]})");
  engine::Log::Capture log;
  // The medium list is empty, so index 0 is free there whatever the easy list holds, and no error
  // is logged.
  EXPECT_EQ(LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 1, LevelDifficulty::Medium), 0);
  EXPECT_EQ(LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 0, LevelDifficulty::Easy), -1);
  // Writes to the entry directly, past UpdateLevel, so nothing is saved or counted. Both easy
  // indices are now listed and unfinished: there is no free painting and none that may start over,
  // hence -1.
  LevelHistory::instance()->easyLevels[0]->completedParts = PortraitSection::UpperLeft;
  EXPECT_EQ(LevelHistory::GetNotUsedRandomLevel(GameMode::Default, 2, LevelDifficulty::Easy), -1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(LevelHistory::instance()->easyLevels.size(), 2u);
}

TEST_F(LevelHistoryTest, DamagedStoredHistoryLoadsEmptyAndIsKept) {
  // The sections are a string where a number belongs. Unlike a single unsound entry, this makes
  // the whole text undecodable, so the record starts empty.
  const std::string damaged = R"({"easyLevels":[{"index":5,"completedParts":"3"}]})";
  Store().SetString("completed-levels", damaged);
  engine::Log::Capture log;
  LevelHistory::LoadCompletedLevels();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not decode"));
  EXPECT_EQ(Prefs::Encode(*LevelHistory::instance()), EMPTY_HISTORY_TEXT);
  EXPECT_EQ(Store().GetString("completed-levels.damaged"), damaged);
  // This overwrites the main key with a new history. The copy kept aside must survive it, being
  // all that is left of the old progress.
  LevelHistory::AddLevel(Easy(1));
  EXPECT_EQ(Store().GetString("completed-levels.damaged"), damaged);
}

TEST(LevelInfoTest, TextForm) {
  struct Case {
    LevelInfo info;
    const char* text;
  };
  const Case cases[] = {
      {LevelInfo(GameMode::Default, LevelDifficulty::Easy, 7), "(Mode: Default, Dif: Easy, Id: 7)"},
      {LevelInfo(GameMode::DailyChallenge, LevelDifficulty::None, 0), "(Mode: DailyChallenge, Dif: None, Id: 0)"},
      {LevelInfo(GameMode::Event, LevelDifficulty::Hard, 41), "(Mode: Event, Dif: Hard, Id: 41)"},
      {LevelInfo(GameMode::Default, LevelDifficulty::Medium, -3), "(Mode: Default, Dif: Medium, Id: -3)"},
  };
  for (const auto& c : cases) {
    // LevelInfo converts to std::string implicitly, which is the conversion under test. A negative
    // index is printed as it is.
    std::string text = c.info;
    EXPECT_EQ(text, c.text);
  }
}

TEST(LevelInfoTest, StoredFormRoundTrips) {
  LevelInfo info(GameMode::Event, LevelDifficulty::Medium, 12);
  std::string text = Prefs::Encode(info);
  // Enums are stored as numbers, so reordering their members would change the meaning of stored
  // text: here both Event and Medium are 2.
  EXPECT_EQ(text, R"({"_gameMode":2,"_difficulty":2,"_index":12})");
  EXPECT_EQ(Prefs::Decode<LevelInfo>(text), info);
  // Members missing from the text take their defaults, which are Default mode and difficulty None.
  EXPECT_EQ(Prefs::Decode<LevelInfo>(R"({"_index":4})"), LevelInfo(GameMode::Default, LevelDifficulty::None, 4));
}

}  // namespace
