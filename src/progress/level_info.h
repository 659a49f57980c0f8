#pragma once
// The identity of a level: mode, difficulty and painting index. Used by the
// history, the asset lookup and the galleries; the galleries store it, so the
// member names _gameMode, _difficulty and _index are part of a stored format.
#include <string>

#include "helpers/game_types.h"

class Prefs;

class LevelInfo {
 public:
  LevelInfo() = default;
  LevelInfo(GameMode gameMode, LevelDifficulty difficulty, int index)
      : _gameMode(gameMode), _difficulty(difficulty), _index(index) {}

  GameMode gameMode() const { return _gameMode; }
  LevelDifficulty difficulty() const { return _difficulty; }
  int index() const { return _index; }

  // "(Mode: Default, Dif: Easy, Id: 7)"
  std::string ToString() const;
  operator std::string() const { return ToString(); }

  bool operator==(const LevelInfo&) const = default;

  // Enumerator names as written; a value without a name reads as its number.
  static std::string ModeName(GameMode mode);
  static std::string DifficultyName(LevelDifficulty difficulty);

 private:
  friend class Prefs;
  template <class Self, class Visit>
  static void StoredFields(Self& self, Visit&& visit) {
    visit("_gameMode", self._gameMode);
    visit("_difficulty", self._difficulty);
    visit("_index", self._index);
  }

  GameMode _gameMode = GameMode::Default;
  LevelDifficulty _difficulty = LevelDifficulty::None;
  int _index = 0;
};
