// The rules of a level as a plain value (guesses, lives, hints, finished runs,
// auto-complete) without a scene, and how the levels in play are stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/core_keys.h"
#include "core/level_state.h"
#include "core/level_state_store.h"
#include "economy/prefs.h"
#include "engine/key_value_store.h"
#include "engine/log.h"

namespace {

using engine::Vector2Int;

// Rows top first, as they read: '#' a solution square, anything else empty.
Level LevelOf(const std::vector<std::string>& rows) {
  // Fills in only size and emptyCells; the pixels stay as a default Level has them. An empty list
  // gives a 0 by 0 level, since the width is read from the first row only when there is one.
  Level level;
  const int h = static_cast<int>(rows.size());
  const int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
  level.size = {w, h};
  level.emptyCells.assign(static_cast<size_t>(w), std::vector<bool>(static_cast<size_t>(h), true));
  // Text row r lands on y = h - 1 - r, so the "###" of SMALL, r = 2, becomes y = 0. Cells start
  // out empty and the loop clears the flag where it finds a '#'.
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      level.emptyCells[static_cast<size_t>(x)][static_cast<size_t>(h - 1 - r)] = rows[static_cast<size_t>(r)][static_cast<size_t>(x)] != '#';
  return level;
}

// 3 by 3: bottom row full, a single square top left.
const std::vector<std::string> SMALL = {
    "#..",
    "...",
    "###",
};

// The arguments of one call to LevelState::Guess, in call order.
struct Step {
  Vector2Int cell;
  SquareFill marking;
  bool hint;
};

// The five flags and the type are compared with the returned GuessOutcome; lives, guessed and mark
// are compared with the state afterwards. If applied is false, the other flags and the type are
// ignored and their table values mean nothing.
struct Expect {
  bool applied, correct, finished, completedLine, lost;
  SquareFill type;
  int lives, guessed;
  SquareMark mark;
};

TEST(LevelStateTest, EachGuessSaysWhatHappened) {
  // The steps in before only set the scene and their outcomes are dropped; the checks concern
  // guess alone.
  struct Case {
    const char* name;
    bool autoComplete;
    std::vector<Step> before;
    Step guess;
    Expect expect;
  };
  // SMALL has four squares: (0, 0), (1, 0), (2, 0) and (0, 2). The reported type is what the cell
  // really holds, not what was guessed, so a wrong cross on (0, 0) reports Square, raises the
  // guessed count to 1 and takes lives from 3 to 2. The winning case has three squares found
  // beforehand, so a wrong cross on (0, 2) finishes the level with all 3 lives kept. In the losing
  // case two earlier mistakes leave one life, and the third brings it to 0.
  const Case cases[] = {
      {"right fill", false, {}, {{0, 0}, SquareFill::Square, false},
       {true, true, false, false, false, SquareFill::Square, 3, 1, SquareMark::Filled}},
      {"right cross", false, {}, {{2, 2}, SquareFill::Cross, false},
       {true, true, false, false, false, SquareFill::Cross, 3, 0, SquareMark::Crossed}},
      {"wrong cross on a square still counts it", false, {}, {{0, 0}, SquareFill::Cross, false},
       {true, false, false, false, false, SquareFill::Square, 2, 1, SquareMark::WrongRevealed}},
      {"wrong fill on an empty cell", false, {}, {{1, 1}, SquareFill::Square, false},
       {true, false, false, false, false, SquareFill::Cross, 2, 0, SquareMark::WrongRevealed}},
      {"a hint makes a wrong marking right", false, {}, {{1, 1}, SquareFill::Square, true},
       {true, true, false, false, false, SquareFill::Cross, 3, 0, SquareMark::Crossed}},
      {"the last square of a row completes it", false,
       {{{0, 0}, SquareFill::Square, false}, {{1, 0}, SquareFill::Square, false}},
       {{2, 0}, SquareFill::Square, false},
       {true, true, false, true, false, SquareFill::Square, 3, 3, SquareMark::Filled}},
      {"a revealed square is not guessed again", false, {{{1, 1}, SquareFill::Cross, false}},
       {{1, 1}, SquareFill::Square, false},
       {false, false, false, false, false, SquareFill::Square, 3, 0, SquareMark::Crossed}},
      {"outside the board", false, {}, {{3, 0}, SquareFill::Square, false},
       {false, false, false, false, false, SquareFill::Square, 3, 0, SquareMark::Unknown}},
      {"a wrong guess on the last square wins and costs nothing", false,
       {{{0, 0}, SquareFill::Square, false}, {{1, 0}, SquareFill::Square, false}, {{2, 0}, SquareFill::Square, false}},
       {{0, 2}, SquareFill::Cross, false},
       {true, false, true, true, false, SquareFill::Square, 3, 4, SquareMark::WrongRevealed}},
      {"the third wrong guess loses", false,
       {{{1, 1}, SquareFill::Square, false}, {{2, 1}, SquareFill::Square, false}},
       {{0, 1}, SquareFill::Square, false},
       {true, false, false, false, true, SquareFill::Cross, 0, 0, SquareMark::WrongRevealed}},
  };
  for (const Case& c : cases) {
    // A new state for each case, so marks and lost lives don't carry over.
    LevelState state(LevelOf(SMALL), c.autoComplete, 3);
    for (const Step& s : c.before) state.Guess(s.cell, s.marking, s.hint);
    const GuessOutcome o = state.Guess(c.guess.cell, c.guess.marking, c.guess.hint);
    const Expect& e = c.expect;
    EXPECT_EQ(o.applied, e.applied) << c.name;
    if (e.applied) {
      EXPECT_EQ(o.correct, e.correct) << c.name;
      EXPECT_EQ(o.finished, e.finished) << c.name;
      EXPECT_EQ(o.completedLine, e.completedLine) << c.name;
      EXPECT_EQ(o.lost, e.lost) << c.name;
      EXPECT_EQ(o.squareType, e.type) << c.name;
      EXPECT_EQ(o.usedHint, c.guess.hint) << c.name;
    }
    // Compared for refused guesses too, which must leave lives, count and mark untouched. For a
    // cell outside the board, MarkAt is expected to answer Unknown.
    EXPECT_EQ(state.lives, e.lives) << c.name;
    EXPECT_EQ(state.GuessedSquares(), e.guessed) << c.name;
    EXPECT_EQ(state.MarkAt(c.guess.cell), e.mark) << c.name;
  }
}

TEST(LevelStateTest, RunsFinishInClueOrderAndAutoCompleteCrossesTheRestSilently) {
  // Row 1 (from the bottom) is "#.#": two runs; column 0 has two runs as well.
  const std::vector<std::string> rows = {
      "#..",
      "...",
      "#.#",
      "...",
  };
  // Both modes must report the same finished runs and lines; only the crosses in the remaining
  // cells may differ.
  for (bool autoComplete : {false, true}) {
    LevelState state(LevelOf(rows), autoComplete, 3);
    GuessOutcome first = state.Guess({2, 1}, SquareFill::Square, false);
    // A guess here reports two lines, the row first and then the column, and the checks below rely
    // on that order.
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_TRUE(first.lines[0].row);
    EXPECT_EQ(first.lines[0].finishedRuns, std::vector<int>{1}) << "the right run is the second clue";
    EXPECT_FALSE(first.lines[0].completed);
    EXPECT_FALSE(first.lines[1].row);
    EXPECT_TRUE(first.lines[1].completed) << "column 2 has that one run";
    // Column 2 has four cells and one square, so completing it leaves three cells to cross.
    // Without auto-complete the list stays empty.
    EXPECT_EQ(first.lines[1].crossed.size(), autoComplete ? 3u : 0u);

    GuessOutcome second = state.Guess({0, 1}, SquareFill::Square, false);
    EXPECT_TRUE(second.completedLine);
    ASSERT_EQ(second.lines.size(), 2u);
    EXPECT_TRUE(second.lines[0].completed) << "row 1 has both runs now";
    EXPECT_FALSE(second.lines[1].completed) << "column 0 still misses its top square";
    // Column clues are numbered from the top: the square at y = 3 is run 0 and the one at y = 1 is
    // run 1. Finishing the lower one first must therefore report index 1.
    EXPECT_EQ(second.lines[1].finishedRuns, std::vector<int>{1}) << "the lower run is the second clue of a column";
    // This cell lies between the two squares of row 1. Column 1 has no runs and so can't complete,
    // which means the cross can come only from completing the row.
    EXPECT_EQ(state.MarkAt({1, 1}), autoComplete ? SquareMark::Crossed : SquareMark::Unknown);
    EXPECT_EQ(state.GuessedSquares(), 2) << "auto-complete crosses are not counted";
    // Arguments are row or column, line index, run index. The first asks for the left run of row
    // 1, the second for the top square of column 0, which is still open.
    EXPECT_TRUE(state.RunFinished(true, 1, 0));
    EXPECT_FALSE(state.RunFinished(false, 0, 0));
  }
}

TEST(LevelStateTest, ALineWithoutRunsNeverCompletesAndAFinishedOneNotTwice) {
  LevelState state(LevelOf(SMALL), true, 3);
  // Column 1 doesn't complete either, because its square at (1, 0) hasn't been found yet.
  EXPECT_FALSE(state.Guess({1, 1}, SquareFill::Cross, false).completedLine) << "row 1 has no runs";
  state.Guess({0, 0}, SquareFill::Square, false);
  state.Guess({1, 0}, SquareFill::Square, false);
  // Third square of the bottom row, so the row completes here and not on the two guesses before
  // it.
  EXPECT_TRUE(state.Guess({2, 0}, SquareFill::Square, false).completedLine);
  // Column 0's lower run is finished already: the top square finishes only its own.
  const GuessOutcome last = state.Guess({0, 2}, SquareFill::Square, false);
  EXPECT_TRUE(last.finished);
  ASSERT_EQ(last.lines.size(), 2u);
  EXPECT_FALSE(last.lines[1].row);
  // Run 1 of column 0 was finished by the guess at (0, 0) and must not be reported again. Run 0,
  // the top square, is the only new one.
  EXPECT_EQ(last.lines[1].finishedRuns, std::vector<int>{0});
}

TEST(LevelStateTest, RebuildFromStoredFieldsGivesTheSameDerivedState) {
  LevelState played(LevelOf(SMALL), true, 3);
  // The three guesses that follow add a right fill, a wrong cross that costs a life and a hint, so
  // the rebuilt state has to match more than a flawless game.
  played.AddInitialCross({2, 2});
  played.Guess({0, 0}, SquareFill::Square, false);
  played.Guess({1, 0}, SquareFill::Cross, false);
  played.Guess({2, 0}, SquareFill::Square, true);

  // Copies the fields that play has set, but neither the guessed count nor the finished runs.
  // Those have to come out of Rebuild, worked out from the solution and the marks.
  LevelState copy;
  copy.width = played.width;
  copy.height = played.height;
  copy.solution = played.solution;
  copy.marks = played.marks;
  copy.initialCrosses = played.initialCrosses;
  copy.lives = played.lives;
  copy.hintsUsed = played.hintsUsed;
  copy.autoComplete = played.autoComplete;
  ASSERT_TRUE(copy.Rebuild());
  EXPECT_TRUE(copy == played);
  EXPECT_EQ(copy.GuessedSquares(), played.GuessedSquares());
  EXPECT_EQ(copy.hintsUsed, 1);
  // One life went on the cross at (1, 0), which is a square. The hint at (2, 0) cost none.
  EXPECT_EQ(copy.lives, 2);
  // Run index 1 is asked for on lines with one run or none as well; both states must give the same
  // answer there too.
  for (int line = 0; line < 3; ++line)
    for (bool row : {true, false})
      for (int run = 0; run < 2; ++run)
        EXPECT_EQ(copy.RunFinished(row, line, run), played.RunFinished(row, line, run));
  // The next guess plays out the same on both.
  const GuessOutcome a = played.Guess({0, 2}, SquareFill::Square, false);
  // Three of the four squares are already revealed, counting the wrong cross and the hint, so (0,
  // 2) ends the level on both states.
  const GuessOutcome b = copy.Guess({0, 2}, SquareFill::Square, false);
  EXPECT_EQ(a.finished, b.finished);
  EXPECT_TRUE(b.finished);
}

TEST(LevelStateTest, DamagedTextsAreNotWellFormed) {
  const LevelState good(LevelOf(SMALL), false, 3);
  ASSERT_TRUE(good.WellFormed());
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*damage)(LevelState&);
  };
  // Both texts hold one character per cell at index y * width + x, so index 0 is the square (0, 0)
  // and index 4 the empty cell (1, 1). A mark can thus be a valid character and still be wrong for
  // its cell. With 9 cells the indices end at 8, which puts an initial cross of 9 just outside.
  // Width 4 would call for 12 characters where the texts have 9.
  const Case cases[] = {
      {"short marks", [](LevelState& s) { s.marks.pop_back(); }},
      {"foreign mark", [](LevelState& s) { s.marks[0] = '7'; }},
      {"a filled mark on an empty cell", [](LevelState& s) { s.marks[4] = '1'; }},
      {"a cross mark on a solution square", [](LevelState& s) { s.marks[0] = '2'; }},
      {"foreign solution", [](LevelState& s) { s.solution[1] = 'x'; }},
      {"size against texts", [](LevelState& s) { s.width = 4; }},
      {"no size", [](LevelState& s) { s.width = s.height = 0; s.marks.clear(); s.solution.clear(); }},
      {"huge size", [](LevelState& s) { s.width = 100000; }},
      {"initial cross outside", [](LevelState& s) { s.initialCrosses = {9}; }},
      {"initial cross on a square", [](LevelState& s) { s.initialCrosses = {0}; }},
      {"negative lives", [](LevelState& s) { s.lives = -1; }},
      {"another version", [](LevelState& s) { s.version = 2; }},
  };
  for (const Case& c : cases) {
    // Damages a copy, so each case has one defect and the good state can still be used after the
    // loop.
    LevelState s = good;
    c.damage(s);
    EXPECT_FALSE(s.WellFormed()) << c.name;
  }
  // The second board has an extra square at (2, 1). The third has the same squares on a board 4
  // wide, so the size must count as well as the squares.
  EXPECT_TRUE(good.SameSolution(LevelOf(SMALL)));
  EXPECT_FALSE(good.SameSolution(LevelOf({"#..", "..#", "###"})));
  EXPECT_FALSE(good.SameSolution(LevelOf({"#...", "....", "###."})));
}

}  // namespace

// --- stored -------------------------------------------------------------------

namespace {

class LevelStateStoreTest : public ::testing::Test {
 protected:
  // The current store is global to the process. A new in-memory one before each test gives it an
  // empty start, and another afterwards keeps its levels from later tests.
  void SetUp() override { engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory()); }
  void TearDown() override { engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory()); }

  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Current(); }
  static constexpr std::string_view KEY = LevelStateStoreKeys::PREFS_LEVELS_IN_PLAY;

  // Board, lives and section are fixed, so the levels differ only by their slot (mode and
  // difficulty) and by the index that tells which save is found.
  static LevelState InPlay(GameMode mode, LevelDifficulty difficulty, int index) {
    LevelState state(LevelOf(SMALL), true, 3);
    state.level = LevelInfo(mode, difficulty, index);
    state.section = PortraitSection::UpperLeft;
    return state;
  }
};

TEST_F(LevelStateStoreTest, TheStoredTextIsCompactVersionedAndInDeclarationOrder) {
  LevelState state = InPlay(GameMode::Default, LevelDifficulty::Easy, 7);
  state.AddInitialCross({1, 1});
  state.Guess({0, 0}, SquareFill::Cross, false);
  LevelStateStore::Save(state);
  // Compares the exact text, so renaming, reordering or adding a stored field fails here. The
  // solution is written from the bottom row up: "111", "000", "100". In the marks, the wrong cross
  // on (0, 0) is the leading '3' and the initial cross at (1, 1) is the '2' at index 4, the same
  // index listed in initialCrosses. The wrong guess also explains lives 2.
  EXPECT_EQ(Store().GetString(KEY),
            "{\"version\":1,\"list\":[{\"version\":1,\"level\":{\"_gameMode\":0,\"_difficulty\":1,\"_index\":7},"
            "\"levelName\":\"\",\"section\":2,\"width\":3,\"height\":3,\"solution\":\"111000100\","
            "\"marks\":\"300020000\",\"initialCrosses\":[4],\"lives\":2,\"hintsUsed\":0,\"hintsEnabled\":false,"
            "\"autoComplete\":true}]}");
  std::optional<LevelState> back = LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == state);
}

TEST_F(LevelStateStoreTest, OneLevelPerModeAndDifficultyANewOneReplacesItsSlot) {
  LevelStateStore::Save(InPlay(GameMode::Default, LevelDifficulty::Easy, 1));
  LevelStateStore::Save(InPlay(GameMode::Default, LevelDifficulty::Medium, 2));
  LevelStateStore::Save(InPlay(GameMode::DailyChallenge, LevelDifficulty::None, 0));
  // Same mode and difficulty as the first save, so index 3 takes the place of index 1 while the
  // other two slots stay.
  LevelStateStore::Save(InPlay(GameMode::Default, LevelDifficulty::Easy, 3));
  EXPECT_EQ(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy)->level.index(), 3);
  EXPECT_EQ(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Medium)->level.index(), 2);
  EXPECT_TRUE(LevelStateStore::Find(GameMode::DailyChallenge, LevelDifficulty::None));
  EXPECT_FALSE(LevelStateStore::Find(GameMode::Event, LevelDifficulty::None));
  LevelStateStore::Clear(GameMode::Default, LevelDifficulty::Easy);
  LevelStateStore::Clear(GameMode::Default, LevelDifficulty::Medium);
  // The daily level is still stored at this point, so the key must survive until the last Clear.
  EXPECT_TRUE(Store().HasKey(KEY));
  LevelStateStore::Clear(GameMode::DailyChallenge, LevelDifficulty::None);
  EXPECT_FALSE(Store().HasKey(KEY)) << "no level in play, no key";
}

TEST_F(LevelStateStoreTest, ATextWrittenBehindItsBackIsReadAfresh) {
  LevelStateStore::Save(InPlay(GameMode::Default, LevelDifficulty::Easy, 1));
  const std::string first = Store().GetString(KEY);
  LevelStateStore::Save(InPlay(GameMode::Default, LevelDifficulty::Easy, 2));
  // Writes straight to the key without going through LevelStateStore. A copy remembered from the
  // last Save would still answer 2, so Find has to notice that the text changed.
  Store().SetString(KEY, first);  // another writer, or a store put back
  EXPECT_EQ(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy)->level.index(), 1);
  Store().DeleteAll();
  EXPECT_FALSE(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy));
}

TEST_F(LevelStateStoreTest, AStoredTextThatCannotBeUsedIsKeptAsideAndReadsAsNothingInPlay) {
  // Each text fails at a different depth: broken JSON, no JSON, a list of the wrong type, an
  // unknown version, and a sound list holding a bad entry.
  const char* texts[] = {
      "{\"version\":1,\"list\":[{\"version\":1,\"level\":{\"_gameMode\":0",  // cut short
      "not json at all",
      "{\"version\":1,\"list\":{\"a\":1}}",  // a list that is not one
      "{\"version\":2,\"list\":[]}",         // a later format
      "{\"version\":1,\"list\":[{\"marks\":7}]}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Also removes the copy set aside in the previous round, so the check below can be met only by
    // the current text.
    Store().DeleteAll();
    Store().SetString(KEY, text);
    engine::Log::Capture log;
    // Reading is what moves the text aside: Find reports nothing in play, and the original must
    // then be under the damaged key, unchanged.
    EXPECT_FALSE(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy));
    EXPECT_EQ(Store().GetString(Prefs::DamagedKey(KEY)), text);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
    // The next guess stores its level afresh; the damaged text stays aside.
    LevelStateStore::Save(InPlay(GameMode::Default, LevelDifficulty::Easy, 4));
    EXPECT_EQ(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy)->level.index(), 4);
    EXPECT_EQ(Store().GetString(Prefs::DamagedKey(KEY)), text);
  }
  Store().DeleteAll();
  // The key exists but holds an integer, so it can't be read as a record. The copy set aside is
  // expected as text, "12".
  Store().SetInt(KEY, 12);  // a number where the record belongs
  EXPECT_FALSE(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy));
  EXPECT_EQ(Store().GetString(Prefs::DamagedKey(KEY)), "12");
}

}  // namespace
