/*
 * Checks how records and lists become JSON text in the store and come back. A record names its
 * stored members in StoredFields, and that one list drives both writing and reading. Lists are
 * wrapped in an object, and nested lists are stored as several such objects, each closed by a
 * control character. Text that does not decode counts as absent: the caller gets its default or
 * nothing, and the text is copied to a numbered side key. Loading a readable or absent key writes
 * nothing, and the store is not flushed.
 */
#include "economy/prefs.h"

#include <gtest/gtest.h>

#include "economy/counting_store.h"
#include "economy/fresh_store.h"
#include "progress/level_info.h"

namespace {

// A record with one field of each stored kind.
struct Sample {
  // The defaults of count, on and name differ from zero, false and empty, so a member that lost
  // its default during a load can be told from one that kept it.
  int count = 5;
  bool on = true;
  LevelDifficulty difficulty = LevelDifficulty::None;
  std::string name = "x";
  int64_t mask = 0;
  std::vector<int> values;
  LevelInfo level;
  int notStored = 9;  // no mark: never written

 private:
  // StoredFields is private, so Prefs needs friendship. The leading colons matter: inside this
  // unnamed namespace a plain friend class Prefs would declare a new class here and not mean the
  // global one.
  friend class ::Prefs;
  // Self can be a const record when writing and a changeable one when reading, so a single member
  // list serves both directions and they cannot drift apart.
  template <class Self, class Visit>
  static void StoredFields(Self& s, Visit&& visit) {
    // The order of these calls is the order of the members in the text, and the strings are the
    // stored names. Renaming one makes existing records fall back to the default for that member.
    visit("count", s.count);
    visit("on", s.on);
    visit("difficulty", s.difficulty);
    visit("name", s.name);
    visit("mask", s.mask);
    visit("values", s.values);
    visit("level", s.level);
  }
};

// A record holding shared records, as the level history does.
struct Holder {
  // Elements may be null, which the text must be able to express.
  std::vector<std::shared_ptr<LevelInfo>> levels;

 private:
  friend class ::Prefs;
  template <class Self, class Visit>
  static void StoredFields(Self& s, Visit&& visit) {
    visit("levels", s.levels);
  }
};

// The text of an untouched Sample. Enums appear as numbers, the nested record as an object, and
// notStored is absent because StoredFields does not visit it.
constexpr const char* SAMPLE_DEFAULT_TEXT =
    R"({"count":5,"on":true,"difficulty":0,"name":"x","mask":0,"values":[],)"
    R"("level":{"_gameMode":0,"_difficulty":0,"_index":0}})";

class PrefsTest : public FreshStoreTest {};

// Closes every inner list of a nested one. JSON requires control characters inside strings to be
// escaped, so this raw byte cannot turn up within an encoded list.
const std::string SEP(1, '\x1f');

// The list sits in an object under the name list. The second save replaces the first text entirely
// and nothing is merged.
TEST_F(PrefsTest, SavesListsAsWrappedCompactJson) {
  Prefs::SaveIList("earned-galleries", std::vector<int>{0, 1, 2});
  EXPECT_EQ(Store().GetString("earned-galleries"), R"({"list":[0,1,2]})");
  Prefs::SaveIList("earned-galleries", std::vector<int>{0, 3, 1});
  EXPECT_EQ(Store().GetString("earned-galleries"), R"({"list":[0,3,1]})");
  EXPECT_EQ(Prefs::LoadIList<std::vector<int>>("earned-galleries"), (std::vector<int>{0, 3, 1}));
}

TEST_F(PrefsTest, RecordTextFollowsDeclarationOrderWithEnumsAsNumbers) {
  Sample s;
  EXPECT_EQ(Prefs::Encode(s), SAMPLE_DEFAULT_TEXT);

  s.count = -12;
  s.on = false;
  s.difficulty = LevelDifficulty::Hard;
  s.name = "a\"b";
  // The smallest 64-bit value must be written digit for digit; passing it through a double on the
  // way back would put its neighbours at risk.
  s.mask = INT64_MIN;
  s.values = {4, -1};
  s.level = LevelInfo(GameMode::Event, LevelDifficulty::None, 2);
  EXPECT_EQ(Prefs::Encode(s), R"({"count":-12,"on":false,"difficulty":3,"name":"a\"b","mask":-9223372036854775808,)"
                              R"("values":[4,-1],"level":{"_gameMode":2,"_difficulty":0,"_index":2}})");
  EXPECT_EQ(Prefs::Encode(LevelInfo(GameMode::Default, LevelDifficulty::Hard, 7)),
            R"({"_gameMode":0,"_difficulty":3,"_index":7})");
}

TEST_F(PrefsTest, ObjectRoundTripsThroughTheStore) {
  Sample s;
  s.count = 77;
  s.on = false;
  s.difficulty = LevelDifficulty::Medium;
  // Holds a two-byte UTF-8 character and the separator byte, both of which must survive the trip
  // through the text.
  s.name = "caf\xc3\xa9 \x1f";
  s.mask = INT64_MAX;
  s.values = {1, 2, 3};
  s.level = LevelInfo(GameMode::DailyChallenge, LevelDifficulty::None, 41);
  Prefs::SaveObject("k", s);
  auto back = Prefs::LoadObject<Sample>("k");
  ASSERT_TRUE(back);
  // Sample has no equality operator, so the two records are compared by their encoded text, which
  // covers all stored members.
  EXPECT_EQ(Prefs::Encode(*back), Prefs::Encode(s));
  EXPECT_EQ(back->notStored, 9);
}

TEST_F(PrefsTest, MissingMembersKeepDefaultsAndUndeclaredMembersAreIgnored) {
  // The members stand in another order than they are declared, and the unknown one is nested, so
  // the reader has to match by name and skip a whole value.
  Store().SetString("k", R"({"name":"kept","extra":[1,{"x":2}],"count":8})");
  auto s = Prefs::LoadObject<Sample>("k");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->count, 8);
  EXPECT_EQ(s->name, "kept");
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->difficulty, LevelDifficulty::None);
  EXPECT_TRUE(s->values.empty());

  Store().SetString("k", "{}");
  // An empty object is a valid record and not damage: every member keeps its default.
  EXPECT_EQ(Prefs::Encode(*Prefs::LoadObject<Sample>("k")), SAMPLE_DEFAULT_TEXT);
}

TEST_F(PrefsTest, AbsentKeyGivesTheDefaultOrNothing) {
  engine::Log::Capture log;
  EXPECT_FALSE(Prefs::LoadObject<Sample>("none"));
  // Given a function for the default, the load returns the record itself; without one it returns
  // an optional that may be empty.
  EXPECT_EQ(Prefs::LoadObject<Sample>("none", [] {
              Sample s;
              s.count = 1;
              return s;
            }).count,
            1);
  EXPECT_FALSE(log.Contains("Loading default value"));
  // The flag asks for a log line. Without it the two loads above stayed silent about the default.
  Prefs::LoadObject<Sample>("none", true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Loading default value"));
  EXPECT_FALSE(Prefs::LoadIList<std::vector<int>>("none"));
  EXPECT_FALSE(Prefs::LoadIListNested<std::vector<int>>("none"));
  EXPECT_EQ(Prefs::LoadIList<std::vector<int>>("none", [] { return std::vector<int>{9}; }), std::vector<int>{9});
  EXPECT_TRUE(Store().Keys().empty());  // reading writes nothing
}

TEST_F(PrefsTest, LogFlagWritesTheTextItself) {
  engine::Log::Capture log;
  Prefs::SaveObject("k", Sample(), true);
  // The logged line is the stored text alone, with no key or prefix. The calls without the flag
  // leave the number of lines as it was.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, SAMPLE_DEFAULT_TEXT);
  Prefs::SaveObject("k", Sample());
  EXPECT_EQ(log.Lines().size(), 1u);
  Prefs::LoadObject<Sample>("k", true);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[1].text, SAMPLE_DEFAULT_TEXT);
}

TEST_F(PrefsTest, NestedListTexts) {
  using Room = std::vector<LevelInfo>;
  const LevelInfo hard7(GameMode::Default, LevelDifficulty::Hard, 7);
  const std::string painting = R"({"_gameMode":0,"_difficulty":3,"_index":7})";

  Prefs::SaveIListNested("saved-galleries-paintings", std::vector<Room>{{hard7}, {}});
  // The separator follows each inner list, the last one included, and an empty inner list still
  // has its own object. That is how an empty room keeps its place among the others.
  EXPECT_EQ(Store().GetString("saved-galleries-paintings"),
            R"({"list":[)" + painting + "]}" + SEP + R"({"list":[]})" + SEP);

  // The empty room now comes first; dropping it on load would move the painting from room 1 to
  // room 0.
  Prefs::SaveIListNested("saved-galleries-paintings", std::vector<Room>{{}, {hard7}});
  EXPECT_EQ(Store().GetString("saved-galleries-paintings"),
            R"({"list":[]})" + SEP + R"({"list":[)" + painting + "]}" + SEP);
  auto rooms = Prefs::LoadIListNested<Room>("saved-galleries-paintings");
  ASSERT_TRUE(rooms);
  ASSERT_EQ(rooms->size(), 2u);
  EXPECT_EQ((*rooms)[0].size(), 0u);
  ASSERT_EQ((*rooms)[1].size(), 1u);
  EXPECT_EQ((*rooms)[1][0], hard7);
}

// An outer list with no elements leaves no pieces to write, so the key exists with an empty text.
// That must load as an empty list and not as the default {{1}}, or clearing the list would bring
// the default back.
TEST_F(PrefsTest, EmptyOuterListIsTheEmptyTextAndLoadsAsEmptyNotDefault) {
  Prefs::SaveIListNested("n", std::vector<std::vector<int>>{});
  ASSERT_TRUE(Store().HasKey("n"));
  EXPECT_EQ(Store().GetString("n"), "");
  auto lists = Prefs::LoadIListNested<std::vector<int>>("n", [] { return std::vector<std::vector<int>>{{1}}; });
  EXPECT_TRUE(lists.empty());
}

// Empty pieces between separators are skipped. No data is lost by that, since an empty inner list
// is written as an object and never as nothing. A lone separator therefore gives no lists at all.
TEST_F(PrefsTest, NestedLoadSplitsAtEverySeparatorAndDropsEmptyPieces) {
  struct Case {
    std::string text;
    std::vector<std::vector<int>> expected;
  };
  const std::vector<Case> cases = {
      {R"({"list":[1]})", {{1}}},                                // no closing separator
      {SEP + SEP + R"({"list":[1]})" + SEP + SEP, {{1}}},        // runs of separators
      {R"({"list":[]})" + SEP + R"({"list":[2,3]})", {{}, {2, 3}}},
      {SEP, {}},
  };
  for (const auto& c : cases) {
    Store().SetString("n", c.text);
    auto lists = Prefs::LoadIListNested<std::vector<int>>("n");
    ASSERT_TRUE(lists) << c.text;
    EXPECT_EQ(*lists, c.expected) << c.text;
  }
}

TEST_F(PrefsTest, SeparatorInsideATextIsEscapedSoNestedListsStillSplit) {
  // The literal is split in two because a hex escape takes all hex digits that follow: written as
  // one, the b would become part of the escape.
  std::vector<std::vector<std::string>> lists = {{"a\x1f" "b"}, {"c"}};
  Prefs::SaveIListNested("n", lists);
  // The byte inside the string is stored as the six characters of its escape, so splitting at the
  // raw byte finds the two closing separators and nothing else.
  EXPECT_EQ(Store().GetString("n"), R"({"list":["a\u001fb"]})" + SEP + R"({"list":["c"]})" + SEP);
  EXPECT_EQ(Prefs::LoadIListNested<std::vector<std::string>>("n"), lists);
}

// Each text fails to decode as a Sample, through its syntax, a type, a number that does not fit,
// or broken UTF-8. All must end the same way: default returned, warning logged, text left in place
// and copied aside.
TEST_F(PrefsTest, DamagedTextsReadAsAbsentAndAreKeptAside) {
  const std::vector<std::string> damaged = {
      "",
      "{",
      R"({"count":5)",                   // truncated
      R"({"count":"five"})",             // wrong type
      R"({"on":1})",                     // a number is not a boolean
      R"({"count":1.5})",                // not a whole number
      R"({"count":99999999999})",        // past 32 bits
      R"({"values":[1,"x"]})",           // wrong element type
      R"({"level":{"_index":null}})",    // wrong type inside a nested record
      R"([1,2])",                        // not an object
      "null",
      "{\"name\":\"\xff\"}",             // broken UTF-8
      R"({"count":5} trailing)",
  };
  for (const auto& text : damaged) {
    // Gives each text an empty store, so that its copy lands under the first side key and not a
    // numbered one.
    FreshStoreTest::Clear();
    Store().SetString("k", text);
    engine::Log::Capture log;
    Sample s = Prefs::LoadObject<Sample>("k", [] {
      Sample d;
      // Differs from the 5 that Sample itself starts with and that some of the texts contain, so
      // -3 proves that the result came from this function and not from a partly filled record.
      d.count = -3;
      return d;
    });
    EXPECT_EQ(s.count, -3) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"k\" does not decode")) << text;
    EXPECT_EQ(Store().GetString("k"), text) << "the damaged text stays where it was";
    EXPECT_EQ(Store().GetString("k.damaged"), text);
  }
}

TEST_F(PrefsTest, DamagedListsReadAsAbsentWhole) {
  Store().SetString("l", R"({"list":[1,2,"3"]})");
  // The readable 1 and 2 are not handed out; one bad element makes the whole list count as absent.
  EXPECT_EQ(Prefs::LoadIList<std::vector<int>>("l", [] { return std::vector<int>{}; }), std::vector<int>{});
  EXPECT_EQ(Store().GetString("l.damaged"), R"({"list":[1,2,"3"]})");

  // One bad room spoils the whole nested list: nothing is half applied.
  const std::string nested = R"({"list":[1]})" + SEP + R"({"list":[2)" + SEP;
  Store().SetString("n", nested);
  auto lists = Prefs::LoadIListNested<std::vector<int>>("n", [] { return std::vector<std::vector<int>>{}; });
  EXPECT_TRUE(lists.empty());
  EXPECT_EQ(Store().GetString("n.damaged"), nested);
}

TEST_F(PrefsTest, EachDistinctDamagedTextIsKeptUnderItsOwnSideKey) {
  // The game stores the record again from its default after a damaged load, so
  // a text damaged on a later run is different player data and must survive too.
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"{bad", "k.damaged"},
      {"{worse", "k.damaged-2"},
      {"{bad", "k.damaged"},  // seen before: not copied again
      {"{third", "k.damaged-3"},
  };
  // The third run repeats the first text, so the warning must name the copy already made. A fresh
  // copy on every start would use up the side keys with the same data.
  for (const auto& [text, side] : runs) {
    Store().SetString("k", text);
    engine::Log::Capture log;
    EXPECT_FALSE(Prefs::LoadObject<Sample>("k"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "kept under \"" + side + "\"")) << text;
    EXPECT_EQ(Store().GetString(side), text);
  }
  EXPECT_EQ(Store().GetString("k.damaged"), "{bad");
  EXPECT_EQ(Store().GetString("k.damaged-2"), "{worse");
  // Four runs but three distinct texts, so a fourth side key would mean that the repeated one was
  // copied again.
  EXPECT_FALSE(Store().HasKey("k.damaged-4"));
}

// Fills every side key with a different unreadable text, then loads one more. With no key left,
// its content goes into the warning, so the data can still be recovered from the log.
TEST_F(PrefsTest, DamagedCopiesAreBoundedAndTheRestGoToTheLog) {
  for (int i = 1; i <= Prefs::MAX_DAMAGED_COPIES; ++i) {
    Store().SetString("k", "{" + std::to_string(i));
    Prefs::LoadObject<Sample>("k");
  }
  EXPECT_EQ(Store().GetString(Prefs::DamagedKey("k", Prefs::MAX_DAMAGED_COPIES)),
            "{" + std::to_string(Prefs::MAX_DAMAGED_COPIES));
  // Taken after the side keys are full; k itself is already among them, so overwriting it below
  // does not change the number.
  const size_t keys = Store().Keys().size();
  Store().SetString("k", "{one too many");
  engine::Log::Capture log;
  EXPECT_FALSE(Prefs::LoadObject<Sample>("k"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "{one too many"));
  EXPECT_EQ(Store().Keys().size(), keys);
  EXPECT_EQ(Store().GetString("k.damaged"), "{1") << "earlier copies stay";
}

TEST_F(PrefsTest, EmptyPointersInAListReadBackAsEmpty) {
  // What the writer writes must read back, or the whole record would be set
  // aside as damaged.
  Holder h;
  h.levels = {std::make_shared<LevelInfo>(GameMode::Default, LevelDifficulty::Easy, 1), nullptr};
  const std::string text = R"({"levels":[{"_gameMode":0,"_difficulty":1,"_index":1},null]})";
  EXPECT_EQ(Prefs::Encode(h), text);
  auto back = Prefs::Decode<Holder>(text);
  ASSERT_TRUE(back);
  // The null counts as an element. Skipping it would shift whatever comes after it to a lower
  // index.
  ASSERT_EQ(back->levels.size(), 2u);
  ASSERT_TRUE(back->levels[0]);
  EXPECT_EQ(back->levels[0]->index(), 1);
  EXPECT_FALSE(back->levels[1]);
}

TEST_F(PrefsTest, TheSixOperationsWriteOnceAndNeverFlush) {
  CountingStore& store = CountingStore::Install();
  Prefs::SaveObject("o", Sample());
  Prefs::SaveObject("o", Sample(), true);
  Prefs::SaveIList("l", std::vector<int>{1});
  Prefs::SaveIListNested("n", std::vector<std::vector<int>>{{1}, {}});
  // Both object saves used this key. The log flag on the second adds a line to the log and no
  // extra write.
  EXPECT_EQ(store.Writes("o"), 2);
  EXPECT_EQ(store.Writes("l"), 1);
  EXPECT_EQ(store.Writes("n"), 1);
  store.ResetCounts();
  EXPECT_TRUE(Prefs::LoadObject<Sample>("o", true));
  EXPECT_TRUE(Prefs::LoadIList<std::vector<int>>("l"));
  EXPECT_TRUE(Prefs::LoadIListNested<std::vector<int>>("n"));
  Prefs::LoadObject<Sample>("absent", [] { return Sample(); });
  // The three keys are the ones saved above; the default returned for the absent key was not put
  // into the store.
  EXPECT_EQ(store.Keys().size(), 3u) << "loading writes nothing";
  EXPECT_EQ(store.Flushes(), 0);
}

// The number reads as the text 7, which is valid JSON but no object, so it is handled as damage.
// The copy is made as text, while the number itself stays readable under its key.
TEST_F(PrefsTest, NumberUnderARecordKeyIsDamaged) {
  Store().SetInt("k", 7);
  engine::Log::Capture log;
  EXPECT_FALSE(Prefs::LoadObject<Sample>("k"));
  EXPECT_EQ(Store().GetString("k.damaged"), "7");
  EXPECT_EQ(Store().GetInt("k"), 7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not decode"));
}

TEST_F(PrefsTest, FormatKeyFillsNumberedPlaces) {
  EXPECT_EQ(Prefs::FormatKey("started-{0}", {12}), "started-12");
  EXPECT_EQ(Prefs::FormatKey("curlevel-{0}", {-1}), "curlevel--1");
  EXPECT_EQ(Prefs::FormatKey("postcard-win-anim-{0},{1},{2}", {3, 1, 4}), "postcard-win-anim-3,1,4");
  // Places are filled by their number and not by their position, and large numbers get no digit
  // grouping, which would change the key.
  EXPECT_EQ(Prefs::FormatKey("{1}-{0}", {1000000, 2}), "2-1000000");
  // A place without an argument, an empty one and one that is not a number stay as they are
  // written.
  EXPECT_EQ(Prefs::FormatKey("x{3}{}{a}", {1}), "x{3}{}{a}");
}

}  // namespace
