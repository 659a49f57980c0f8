// Stored records and lists: the decoder every value of the key-value store
// goes through when the game starts. The first byte picks the stored type,
// the rest is the stored text.
//
// Checked: whatever decodes is written back to a text that decodes to the
// same record (decode(encode(x)) == x, compared by its text); the settings
// record is in range once its out-of-range fields are reset; and a level in
// play that passes its own checks rebuilds to clues that add up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_state.h"
#include "core/level_state_store.h"
#include "daily/date.h"
#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "fuzz_check.h"
#include "progress/level_history.h"
#include "progress/level_info.h"

namespace {

template <class T>
void CheckRoundTrip(const T& record) {
  const std::string once = Prefs::Encode(record);
  const auto again = Prefs::Decode<T>(once);
  fuzz::Check(again.has_value(), "a written record does not read back", once);
  fuzz::Check(Prefs::Encode(*again) == once, "a written record reads back different", once);
}

void CheckLevelInPlay(LevelState state) {
  const bool wellFormed = state.WellFormed();
  const bool rebuilt = state.Rebuild();
  if (wellFormed) fuzz::Check(rebuilt, "a well-formed level in play does not rebuild");
  if (!rebuilt) return;
  const int squares = static_cast<int>(std::count(state.solution.begin(), state.solution.end(), '1'));
  fuzz::Check(state.LevelSquareCount() == squares, "the square count differs from the solution");
  fuzz::Check(state.GuessedSquares() >= 0 && state.GuessedSquares() <= squares, "guessed squares out of range");
  fuzz::Check(state.RowRuns().size() == static_cast<size_t>(state.height), "one row clue per row");
  fuzz::Check(state.ColumnRuns().size() == static_cast<size_t>(state.width), "one column clue per column");
  fuzz::Check(fuzz::RunLengths(state.RowRuns()) == squares, "row clues do not add up to the squares");
  fuzz::Check(fuzz::RunLengths(state.ColumnRuns()) == squares, "column clues do not add up to the squares");
}

template <class T>
void Record(std::string_view text) {
  const auto record = Prefs::Decode<T>(text);
  if (record) CheckRoundTrip(*record);
}

template <class T>
void List(std::string_view text) {
  Record<Prefs::JsonIListWrapper<T>>(text);
}

template <class T>
void NestedList(std::string_view text) {
  const auto lists = Prefs::DecodeNested<T>(text);
  if (!lists) return;
  const std::string once = Prefs::EncodeNested(*lists);
  const auto again = Prefs::DecodeNested<T>(once);
  fuzz::Check(again.has_value(), "a written nested list does not read back", once);
  fuzz::Check(Prefs::EncodeNested(*again) == once, "a written nested list reads back different", once);
  fuzz::Check(again->size() == lists->size(), "a nested list changes its length");
}

// The settings record as the game loads it: fields out of range go back to
// their defaults, after which every field is in range.
void Settings(std::string_view text) {
  auto record = Prefs::Decode<GameSettings>(text);
  if (!record) return;
  CheckRoundTrip(*record);
  GameSettings::ResetOutOfRange(*record, "fuzz");
  fuzz::Check(GameSettings::ResetOutOfRange(*record, "fuzz").empty(), "a field still out of range after the reset");
  CheckRoundTrip(*record);
}

void LevelsInPlay(std::string_view text) {
  const auto record = Prefs::Decode<LevelStateStore::LevelsInPlay>(text);
  if (!record) return;
  CheckRoundTrip(*record);
  for (const LevelState& state : record->list) CheckLevelInPlay(state);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 9) {
    case 0: Record<LevelHistory>(text); break;
    case 1: Record<LevelInfo>(text); break;
    case 2: Settings(text); break;
    case 3: LevelsInPlay(text); break;
    case 4: Record<Date>(text); break;
    case 5: List<std::vector<int32_t>>(text); break;
    case 6: List<std::vector<LevelInfo>>(text); break;
    case 7: List<std::vector<std::string>>(text); break;
    case 8: NestedList<std::vector<LevelInfo>>(text); break;
  }
  return 0;
}
