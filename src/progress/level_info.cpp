/*
 * Turns a level's identity into readable text for messages such as the history's log lines, with
 * ToString built from the two name functions.
 */
#include "progress/level_info.h"

std::string LevelInfo::ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Default: return "Default";
    case GameMode::DailyChallenge: return "DailyChallenge";
    case GameMode::Event: return "Event";
  }
  // Reached when the number matches no enumerator, so an odd value can still be told apart in a
  // log.
  return std::to_string(static_cast<int>(mode));
}

std::string LevelInfo::DifficultyName(LevelDifficulty difficulty) {
  switch (difficulty) {
    case LevelDifficulty::None: return "None";
    case LevelDifficulty::Easy: return "Easy";
    case LevelDifficulty::Medium: return "Medium";
    case LevelDifficulty::Hard: return "Hard";
  }
  return std::to_string(static_cast<int>(difficulty));
}

std::string LevelInfo::ToString() const {
  return "(Mode: " + ModeName(_gameMode) + ", Dif: " + DifficultyName(_difficulty) + ", Id: " + std::to_string(_index) +
         ")";
}
