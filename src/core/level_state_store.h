#pragma once
// Keeps the levels in play in the key-value store so that a level left by
// Home, a quit or a crash continues where it was. One entry per slot: each
// main-mode difficulty, the daily challenge and the event level; a new level
// in a slot replaces the one before. Each save is one write of one key.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_state.h"
#include "helpers/game_types.h"

class Prefs;

class LevelStateStore {
 public:
  static constexpr int CURRENT_VERSION = 1;

  // The stored record.
  struct LevelsInPlay {
    int version = CURRENT_VERSION;
    std::vector<LevelState> list;

   private:
    friend class ::Prefs;
    template <class Self, class Visit>
    static void StoredFields(Self& self, Visit&& visit) {
      visit("version", self.version);
      visit("list", self.list);
    }
  };

  LevelStateStore() = delete;

  // Stores `state` in the slot of its level (mode and difficulty).
  static void Save(const LevelState& state);
  // The stored state of that slot, as stored (not checked against any level).
  static std::optional<LevelState> Find(GameMode mode, LevelDifficulty difficulty);
  // Forgets the slot's level; the key goes once no level is left.
  static void Clear(GameMode mode, LevelDifficulty difficulty);
  // Moves the slot's state aside (under the key's damaged copies, as other
  // records that cannot be used) with a warning that says why, and forgets it.
  static void KeepAside(GameMode mode, LevelDifficulty difficulty, std::string_view why);

  // The stored text of one state; for measurements and tests.
  static std::string Encode(const LevelState& state);

 private:
  static LevelsInPlay& Load();
  static void Write(LevelsInPlay& record);
};
