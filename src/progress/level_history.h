#pragma once
// Which paintings the player has started and which of their four sections are
// solved, one list per difficulty (plus daily and event lists that nothing
// fills). Stored whole under "completed-levels" after every change.
#include <memory>
#include <string_view>
#include <vector>

#include "helpers/game_types.h"
#include "progress/level_info.h"

class Prefs;

class LevelHistory {
 public:
  static constexpr std::string_view PREFS_COMPLETED_LEVELS = "completed-levels";

  // One started painting.
  class Level {
   public:
    int index = 0;
    PortraitSection completedParts = PortraitSection::None;

    Level() = default;
    Level(int index, PortraitSection completedParts) : index(index), completedParts(completedParts) {}

   private:
    friend class Prefs;
    template <class Self, class Visit>
    static void StoredFields(Self& self, Visit&& visit) {
      visit("index", self.index);
      visit("completedParts", self.completedParts);
    }
  };

  // Entries are shared so that a caller can hold the painting it plays (and
  // later update it) while the list grows.
  using LevelPtr = std::shared_ptr<Level>;
  using LevelList = std::vector<LevelPtr>;

  // In the order the paintings were started.
  LevelList easyLevels;
  LevelList mediumLevels;
  LevelList hardLevels;
  LevelList dailyLevels;
  LevelList eventLevels;

  // The loaded record, or null before LoadCompletedLevels.
  static LevelHistory* instance();

  static void LoadCompletedLevels();
  static void Save();
  // Deletes the stored key; the record in memory stays.
  static void ClearSavedPrefs();
  // Null for a mode without a list (and, logged, before loading).
  static LevelList* GetLevelsList(GameMode mode, LevelDifficulty difficulty);
  // The new entry (info's index, no section), stored at once; null when the
  // index is already listed.
  static LevelPtr AddLevel(const LevelInfo& info);
  static void UpdateLevel(const LevelPtr& level, PortraitSection newCompletedParts);
  static PortraitSection GetLevelState(const LevelInfo& info);
  // The painting started most recently; null for an empty list.
  static LevelPtr GetLastLevel(GameMode mode, LevelDifficulty difficulty);
  static PortraitSection GetNextSection(const Level& level);
  // A random painting index from 0 to count - 1 that the list does not hold,
  // drawn from the engine's shared generator.
  // When every painting is listed the player has already paid for the level,
  // so one painting starts over: a random complete one (not the one finished
  // last, when there is a choice) is taken off the list, unsaved, so that the
  // AddLevel that follows lists it again from its first section. -1 (logged)
  // only when no painting can be given at all.
  static int GetNotUsedRandomLevel(GameMode mode, int count, LevelDifficulty difficulty);

  // Forgets the loaded record (tests).
  static void Unload();

 private:
  friend class Prefs;
  template <class Self, class Visit>
  static void StoredFields(Self& self, Visit&& visit) {
    visit("easyLevels", self.easyLevels);
    visit("mediumLevels", self.mediumLevels);
    visit("hardLevels", self.hardLevels);
    visit("dailyLevels", self.dailyLevels);
    visit("eventLevels", self.eventLevels);
  }
};
