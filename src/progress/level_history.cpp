/*
 * Keeps one in-memory record of the started paintings and writes it back whole when it changes.
 * LoadCompletedLevels has to run first, since the other functions reach the record through
 * instance() and log an error when it is null. A painting's index comes from
 * GetNotUsedRandomLevel, AddLevel lists it with no section, and UpdateLevel merges solved sections
 * into the shared entry and raises the player's counters.
 */
#include "progress/level_history.h"

#include <algorithm>
#include <string>

#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

constexpr std::string_view NOT_LOADED = "cannot call functions without loading completed levels";

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals. It stays empty until a load fills it.
std::unique_ptr<LevelHistory>& Slot() {
  static std::unique_ptr<LevelHistory> loaded;
  return loaded;
}

// A uniform position in [0, count).
size_t Draw(size_t count) { return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count))); }

bool Lists(const LevelHistory::LevelList& list, int index) {
  return std::any_of(list.begin(), list.end(), [index](const auto& level) { return level && level->index == index; });
}

}  // namespace

LevelHistory* LevelHistory::instance() { return Slot().get(); }

void LevelHistory::Unload() { Slot().reset(); }

// Loading again replaces the whole record. A LevelPtr handed out earlier stays alive, but changes
// to it no longer reach what Save writes.
void LevelHistory::LoadCompletedLevels() {
  Slot() = std::make_unique<LevelHistory>(
      Prefs::LoadObject<LevelHistory>(PREFS_COMPLETED_LEVELS, [] { return LevelHistory(); }));
  // Entries no game writes (a negative index, a section set out of order, a
  // painting listed twice) are damage: they go, with one line, and the text
  // is kept aside; the rest of the history stays.
  int dropped = 0;
  LevelHistory& history = *instance();
  for (LevelList* list : {&history.easyLevels, &history.mediumLevels, &history.hardLevels, &history.dailyLevels,
                          &history.eventLevels}) {
    // Main-mode sections come in order; a daily or event level keeps the one it had.
    const bool mainMode = list != &history.dailyLevels && list != &history.eventLevels;
    LevelList kept;
    for (const LevelPtr& level : *list) {
      // A null entry reads as None and passes the order test; the !level test below is what drops
      // it.
      const auto parts = static_cast<int32_t>(level ? level->completedParts : PortraitSection::None);
      // In main mode the bits fill from the lowest up, so only 0, 1, 3, 7 and 15 can occur: 5 is
      // dropped there but kept in a daily or event list.
      const bool inOrder = mainMode ? parts == 0 || parts == 1 || parts == 3 || parts == 7 || parts == 15
                                    : parts >= 0 && parts <= 15;
      // The null test comes first because the others dereference level. Only entries already kept
      // are searched, so the first of two duplicates survives.
      if (!level || level->index < 0 || !inOrder || Lists(kept, level->index)) {
        ++dropped;
        continue;
      }
      kept.push_back(level);
    }
    *list = std::move(kept);
  }
  if (dropped == 0) return;
  // The raw text must be read and set aside before the Save below overwrites it under the same
  // key.
  const std::string side =
      Prefs::KeepAside(PREFS_COMPLETED_LEVELS, engine::KeyValueStore::Current().GetString(PREFS_COMPLETED_LEVELS));
  engine::Log::Warning("The level history holds " + std::to_string(dropped) +
                       " entries no game writes (a negative index, sections out of order or a painting listed "
                       "twice); they are left out" +
                       (side.empty() ? std::string(" (every side key is taken)") : "; its text is kept under \"" + side + "\""));
  Save();
}

void LevelHistory::Save() {
  if (!instance()) {
    engine::Log::Error(NOT_LOADED);
    return;
  }
  Prefs::SaveObject(PREFS_COMPLETED_LEVELS, *instance());
}

// A later Save writes the record still in memory back under this key.
void LevelHistory::ClearSavedPrefs() { engine::KeyValueStore::Current().DeleteKey(PREFS_COMPLETED_LEVELS); }

// The pointer leads into the loaded record, so it is valid only until the next load or Unload.
// Difficulty matters in Default mode alone.
LevelHistory::LevelList* LevelHistory::GetLevelsList(GameMode mode, LevelDifficulty difficulty) {
  LevelHistory* history = instance();
  if (!history) {
    engine::Log::Error(NOT_LOADED);
    return nullptr;
  }
  switch (mode) {
    case GameMode::Event: return &history->eventLevels;
    case GameMode::DailyChallenge: return &history->dailyLevels;
    case GameMode::Default:
      switch (difficulty) {
        case LevelDifficulty::Easy: return &history->easyLevels;
        case LevelDifficulty::Medium: return &history->mediumLevels;
        // Takes in every difficulty but Easy and Medium, None included.
        default: return &history->hardLevels;
      }
  }
  return nullptr;
}

LevelHistory::LevelPtr LevelHistory::AddLevel(const LevelInfo& info) {
  if (!instance()) {
    engine::Log::Error(NOT_LOADED);
    return nullptr;
  }
  LevelList* list = GetLevelsList(info.gameMode(), info.difficulty());
  if (!list) {
    engine::Log::Error("There is no level list for " + info.ToString());
    return nullptr;
  }
  if (Lists(*list, info.index())) {
    engine::Log::Warning("YOU'RE TRYING TO OVERRIDE AN ALREADY ADDED LEVEL");
    return nullptr;
  }
  auto level = std::make_shared<Level>(info.index(), PortraitSection::None);
  // Appended at the back, where GetLastLevel looks for the newest painting.
  list->push_back(level);
  Save();
  return level;
}

void LevelHistory::UpdateLevel(const LevelPtr& level, PortraitSection newCompletedParts) {
  if (!instance()) {
    engine::Log::Error(NOT_LOADED);
    return;
  }
  if (!level) {
    engine::Log::Error("UpdateLevel needs a level of the history");
    return;
  }
  // The entry is shared with its list, so Save sees the change. Sections are only ever added: 3 |
  // 4 gives 7.
  level->completedParts = level->completedParts | newCompletedParts;
  Save();
  // The counter rises by one per call, however many sections the call adds, so call this once for
  // each newly solved section.
  GameSettings::SetCompletedSections(GameSettings::CompletedSections() + 1);
  if (level->completedParts == PortraitSection::All) {
    GameSettings::SetCompletedPortraits(GameSettings::CompletedPortraits() + 1);
  }
}

PortraitSection LevelHistory::GetLevelState(const LevelInfo& info) {
  LevelList* list = GetLevelsList(info.gameMode(), info.difficulty());
  if (!list) return PortraitSection::None;
  for (const auto& level : *list) {
    if (level && level->index == info.index()) return level->completedParts;
  }
  // None can mean a painting not started as well as one with nothing solved yet.
  return PortraitSection::None;
}

LevelHistory::LevelPtr LevelHistory::GetLastLevel(GameMode mode, LevelDifficulty difficulty) {
  LevelList* list = GetLevelsList(mode, difficulty);
  if (!list || list->empty()) return nullptr;
  return list->back();
}

// Works because sections are solved in order: adding one to a run of low bits gives the next
// single bit, 0 to 1, 3 to 4, 7 to 8. A complete painting has no next section, and 15 would give
// 16, so check for that first.
PortraitSection LevelHistory::GetNextSection(const Level& level) {
  return static_cast<PortraitSection>(static_cast<int32_t>(level.completedParts) + 1);
}

int LevelHistory::GetNotUsedRandomLevel(GameMode mode, int count, LevelDifficulty difficulty) {
  LevelList* list = GetLevelsList(mode, difficulty);
  if (!list) return -1;

  std::vector<int> notUsed;
  for (int i = 0; i < count; ++i) {
    // With count 5 and paintings 0, 2 and 4 listed, the draw is between 1 and 3.
    if (!Lists(*list, i)) notUsed.push_back(i);
  }
  if (!notUsed.empty()) return notUsed[Draw(notUsed.size())];

  // Every painting is used. Replay a complete one rather than take the
  // player's coins for nothing; the one just finished only when it is the
  // sole choice.
  std::vector<size_t> complete;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& level = (*list)[i];
    if (level && level->completedParts == PortraitSection::All && level->index >= 0 && level->index < count) {
      // Stores the position in the list, not the painting's index, because the erase below needs
      // it.
      complete.push_back(i);
    }
  }
  // Positions were collected in ascending order, so only the last can be the list's newest entry.
  // In a list of four, {0, 1, 3} becomes {0, 1}, while a lone {3} stays.
  if (complete.size() > 1 && complete.back() == list->size() - 1) complete.pop_back();
  std::string where = LevelInfo::ModeName(mode) + " " + LevelInfo::DifficultyName(difficulty);
  if (complete.empty()) {
    engine::Log::Error("There is no painting left to start in " + where);
    return -1;
  }
  size_t chosen = complete[Draw(complete.size())];
  // Read before the erase, which moves later entries down into this position.
  int index = (*list)[chosen]->index;
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(chosen));
  engine::Log::Info("Every painting of " + where + " is used; painting " + std::to_string(index) + " starts over");
  return index;
}
