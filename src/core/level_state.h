#pragma once
// The level in play as a plain value: which level it is, every square's mark,
// lives, hints and the crosses it started with. One operation, Guess, applies
// a guess and says what happened; it touches nothing but the value, so the
// rules are testable without a scene and a level is saved by storing the value
// and resumed by reading it back.
#include <cstdint>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/square_sequence.h"
#include "engine/math.h"
#include "helpers/game_types.h"
#include "progress/level_info.h"

class Prefs;

// What a square shows. A wrong guess still reveals the square's solution; the
// mark remembers that it cost a life.
enum class SquareMark : int32_t { Unknown = 0, Filled = 1, Crossed = 2, WrongRevealed = 3 };

// What one guess did, in the order the board shows it: the guessed row first,
// then the guessed column.
struct GuessOutcome {
  struct Line {
    bool row = true;  // a row (index y) or a column (index x)
    int index = 0;
    std::vector<int> finishedRuns;  // clue indices finished by this guess
    bool completed = false;         // every run of the line is finished now
    std::vector<engine::Vector2Int> crossed;  // cells the auto-complete crossed
  };

  bool applied = false;  // false: outside the board or already revealed; nothing changed
  bool correct = false;
  bool usedHint = false;
  bool finished = false;       // every solution square is revealed
  bool completedLine = false;  // at least one row or column was completed
  bool lost = false;           // a wrong guess took the last life (and did not finish the level)
  SquareFill squareType = SquareFill::Square;  // the square's solution
  std::vector<Line> lines;
};

class LevelState {
 public:
  static constexpr int CURRENT_VERSION = 1;

  LevelState() = default;
  // A fresh state of `level`: every square unknown.
  LevelState(const Level& level, bool autoComplete, int lives);

  // --- the rules -----------------------------------------------------------
  // Applies one guess on `cell` with `marking`; with `useHint` the guess takes
  // the square's own solution and counts a hint. A wrong guess that does not
  // finish the level costs a life.
  GuessOutcome Guess(engine::Vector2Int cell, SquareFill marking, bool useHint);
  // A cross placed before play (right, uncounted, no line check).
  void AddInitialCross(engine::Vector2Int cell);
  // Every square unknown again, lives and hints as given; the level stays.
  void Restart(int lives);

  // --- reading -------------------------------------------------------------
  engine::Vector2Int Size() const { return {width, height}; }
  bool Contains(engine::Vector2Int cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height;
  }
  SquareMark MarkAt(engine::Vector2Int cell) const;
  SquareFill SolutionAt(engine::Vector2Int cell) const;
  bool Revealed(engine::Vector2Int cell) const { return MarkAt(cell) != SquareMark::Unknown; }
  int LevelSquareCount() const { return levelSquareCount_; }
  int GuessedSquares() const { return guessedSquares_; }
  bool Finished() const { return levelSquareCount_ > 0 && guessedSquares_ == levelSquareCount_; }
  const std::vector<SquareSequence>& RowRuns() const { return rowRuns_; }
  const std::vector<SquareSequence>& ColumnRuns() const { return columnRuns_; }
  bool RunFinished(bool row, int line, int run) const;

  // Same level: size and solution agree (the identity fields are not compared).
  bool SameSolution(const Level& level) const;
  // The texts hold one valid character per square, each mark fits its
  // square's solution, and the counts are in range.
  bool WellFormed() const;
  // Recomputes what is derived from the stored fields (clues, counts, finished
  // runs); call after reading a stored state. False when the texts do not fit
  // the size (the derived values are then empty).
  bool Rebuild();

  bool operator==(const LevelState& other) const;

  // --- stored fields, in stored order ----------------------------------------
  int version = CURRENT_VERSION;
  LevelInfo level;       // mode, difficulty, painting index
  // Names a daily or event level (its day, its event level), told apart
  // from another of its mode that way; empty in the main mode, where the
  // painting index says which it is.
  std::string levelName;
  PortraitSection section = PortraitSection::None;
  int width = 0;
  int height = 0;
  // One character per square, bottom row first, each row left to right.
  std::string solution;  // '1' a solution square, '0' an empty cell
  std::string marks;     // '0' unknown, '1' filled, '2' crossed, '3' wrong-revealed
  std::vector<int> initialCrosses;  // squares (y * width + x) crossed before play
  int lives = 0;
  int hintsUsed = 0;
  bool hintsEnabled = false;
  bool autoComplete = false;

 private:
  friend class ::Prefs;
  template <class Self, class Visit>
  static void StoredFields(Self& self, Visit&& visit) {
    visit("version", self.version);
    visit("level", self.level);
    visit("levelName", self.levelName);
    visit("section", self.section);
    visit("width", self.width);
    visit("height", self.height);
    visit("solution", self.solution);
    visit("marks", self.marks);
    visit("initialCrosses", self.initialCrosses);
    visit("lives", self.lives);
    visit("hintsUsed", self.hintsUsed);
    visit("hintsEnabled", self.hintsEnabled);
    visit("autoComplete", self.autoComplete);
  }

  size_t IndexOf(engine::Vector2Int cell) const {
    return static_cast<size_t>(cell.y) * static_cast<size_t>(width) + static_cast<size_t>(cell.x);
  }
  bool TextsFitSize() const;
  void SetMark(engine::Vector2Int cell, SquareMark mark);
  bool AllRevealed(bool row, int line, const SquareSequence::Sequence& run) const;
  GuessOutcome::Line CheckLine(engine::Vector2Int cell, bool row);
  Level AsLevel() const;

  // Derived, never stored.
  std::vector<SquareSequence> rowRuns_;
  std::vector<SquareSequence> columnRuns_;
  std::vector<std::vector<bool>> rowFinished_;
  std::vector<std::vector<bool>> columnFinished_;
  int levelSquareCount_ = 0;
  int guessedSquares_ = 0;
};

inline char MarkChar(SquareMark mark) { return static_cast<char>('0' + static_cast<int>(mark)); }
