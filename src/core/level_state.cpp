/*
 * Holds the rules of a level on top of two texts, the solution and the marks. Clues, finished runs
 * and square counts are derived from them: Rebuild computes these from scratch, while Guess keeps
 * them up to date one square at a time, and both must reach the same result. Code that writes the
 * stored fields directly has to call Rebuild before the next Guess. LevelReader supplies the
 * clues, through a Level made from the solution text.
 */
#include "core/level_state.h"

#include <algorithm>

#include "core/level_reader.h"

// Negative sizes become 0. Only size, solution, marks, lives and autoComplete are set here; the
// identity fields and hintsEnabled keep their defaults until the caller fills them.
LevelState::LevelState(const Level& lvl, bool autoComplete_, int lives_)
    : width(std::max(0, lvl.size.x)), height(std::max(0, lvl.size.y)), lives(lives_), autoComplete(autoComplete_) {
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  solution.assign(cells, '0');
  marks.assign(cells, MarkChar(SquareMark::Unknown));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const auto& column = lvl.emptyCells[static_cast<size_t>(x)];
      // A false cell is a solution square.
      const bool square = static_cast<size_t>(y) < column.size() && !column[static_cast<size_t>(y)];
      // IndexOf runs along rows: on a board 5 wide, cell (2, 1) is character 1 * 5 + 2 = 7.
      solution[IndexOf({x, y})] = square ? '1' : '0';
    }
  Rebuild();
}

SquareMark LevelState::MarkAt(engine::Vector2Int cell) const {
  // The second test covers a state whose text is shorter than its size says.
  if (!Contains(cell) || IndexOf(cell) >= marks.size()) return SquareMark::Unknown;
  const char c = marks[IndexOf(cell)];
  return c >= '0' && c <= '3' ? static_cast<SquareMark>(c - '0') : SquareMark::Unknown;
}

SquareFill LevelState::SolutionAt(engine::Vector2Int cell) const {
  if (!Contains(cell) || IndexOf(cell) >= solution.size()) return SquareFill::Cross;
  return solution[IndexOf(cell)] == '1' ? SquareFill::Square : SquareFill::Cross;
}

// There is no bounds check here: the cell must be on the board and marks must have its full
// length.
void LevelState::SetMark(engine::Vector2Int cell, SquareMark mark) { marks[IndexOf(cell)] = MarkChar(mark); }

bool LevelState::RunFinished(bool row, int line, int run) const {
  const auto& finished = row ? rowFinished_ : columnFinished_;
  if (line < 0 || static_cast<size_t>(line) >= finished.size()) return false;
  const auto& runs = finished[static_cast<size_t>(line)];
  return run >= 0 && static_cast<size_t>(run) < runs.size() && runs[static_cast<size_t>(run)];
}

// Walks upwards from run.start for columns too, which works because a column run's start is its
// lowest y even though the clues are listed from the top.
bool LevelState::AllRevealed(bool row, int line, const SquareSequence::Sequence& run) const {
  for (int k = run.start; k < run.start + run.count; ++k)
    if (!Revealed(row ? engine::Vector2Int{k, line} : engine::Vector2Int{line, k})) return false;
  return true;
}

GuessOutcome LevelState::Guess(engine::Vector2Int cell, SquareFill marking, bool useHint) {
  GuessOutcome outcome;
  // Leaving here before anything is written means a second guess on a revealed square costs no
  // life and counts no hint.
  if (!Contains(cell) || Revealed(cell) || marks.size() != solution.size()) return outcome;
  outcome.applied = true;
  outcome.squareType = SolutionAt(cell);
  if (useHint) {
    // The hint overrides the caller's marking, so a hinted guess is correct and cannot cost a
    // life.
    marking = outcome.squareType;
    outcome.usedHint = true;
    ++hintsUsed;
  }
  outcome.correct = marking == outcome.squareType;
  // The mark must be written before CheckLine runs, since that reads the marks to see which runs
  // are complete.
  SetMark(cell, !outcome.correct                            ? SquareMark::WrongRevealed
                : outcome.squareType == SquareFill::Square ? SquareMark::Filled
                                                           : SquareMark::Crossed);
  // A solution square counts once revealed, rightly or not.
  if (outcome.squareType == SquareFill::Square) ++guessedSquares_;
  for (bool row : {true, false}) {
    GuessOutcome::Line line = CheckLine(cell, row);
    outcome.completedLine = outcome.completedLine || line.completed;
    // Lines where this guess finished no run are left out, so a completed line is reported once,
    // by the guess that finished its last run.
    if (!line.finishedRuns.empty()) outcome.lines.push_back(std::move(line));
  }
  outcome.finished = guessedSquares_ == levelSquareCount_;
  // The win comes first: a wrong guess on the last square costs nothing.
  if (!outcome.correct && !outcome.finished) {
    // With one life left, a wrong guess gives 0 and lost; the same mistake on the last solution
    // square leaves the life and finishes the level.
    lives = std::max(0, lives - 1);
    outcome.lost = lives == 0;
  }
  return outcome;
}

// Marks the runs of one line that this guess finished, and completes the line when none is left
// open. A line without runs skips the loop, so it is never reported as completed and gets no
// automatic crosses.
GuessOutcome::Line LevelState::CheckLine(engine::Vector2Int cell, bool row) {
  GuessOutcome::Line result;
  result.row = row;
  result.index = row ? cell.y : cell.x;
  const auto& clues = row ? rowRuns_ : columnRuns_;
  auto& finished = row ? rowFinished_ : columnFinished_;
  if (static_cast<size_t>(result.index) >= clues.size()) return result;
  const auto& runs = clues[static_cast<size_t>(result.index)].sequences;
  auto& done = finished[static_cast<size_t>(result.index)];
  for (size_t i = 0; i < runs.size(); ++i) {
    // Runs already done are skipped, so finishedRuns holds just the new ones.
    if (done[i] || !AllRevealed(row, result.index, runs[i])) continue;
    done[i] = true;
    result.finishedRuns.push_back(static_cast<int>(i));
    if (!std::all_of(done.begin(), done.end(), [](bool f) { return f; })) continue;
    result.completed = true;
    if (!autoComplete) continue;
    // Every solution square of the line is revealed, so these crosses are right.
    const int length = row ? width : height;
    // These crosses land on empty cells, which belong to no run, so they cannot finish a crossing
    // line and need no further check.
    for (int k = 0; k < length; ++k) {
      const engine::Vector2Int other = row ? engine::Vector2Int{k, result.index} : engine::Vector2Int{result.index, k};
      if (Revealed(other)) continue;
      SetMark(other, SquareMark::Crossed);
      result.crossed.push_back(other);
    }
  }
  return result;
}

// Cells already revealed are refused, which also keeps duplicates out of initialCrosses. Counters
// and finished runs need no update because a cross on an empty cell changes neither.
void LevelState::AddInitialCross(engine::Vector2Int cell) {
  if (!Contains(cell) || Revealed(cell) || SolutionAt(cell) != SquareFill::Cross) return;
  SetMark(cell, SquareMark::Crossed);
  initialCrosses.push_back(static_cast<int>(IndexOf(cell)));
}

// The initial crosses are dropped as well, so a caller that wants the same ones must copy them
// first and add them again. Rebuild then resets the guessed count and the finished runs.
void LevelState::Restart(int lives_) {
  std::fill(marks.begin(), marks.end(), MarkChar(SquareMark::Unknown));
  initialCrosses.clear();
  lives = lives_;
  hintsUsed = 0;
  Rebuild();
}

// Turns the text back into the grid form LevelReader takes, where true means empty, the opposite
// sense of '1' in the solution.
Level LevelState::AsLevel() const {
  Level lvl;
  lvl.size = {width, height};
  lvl.emptyCells.assign(static_cast<size_t>(width), std::vector<bool>(static_cast<size_t>(height), true));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      lvl.emptyCells[static_cast<size_t>(x)][static_cast<size_t>(y)] = SolutionAt({x, y}) == SquareFill::Cross;
  return lvl;
}

// Stricter than the constructor: a column shorter than the height is a mismatch here, whereas the
// constructor fills it up with empty cells.
bool LevelState::SameSolution(const Level& lvl) const {
  if (lvl.size.x != width || lvl.size.y != height || lvl.emptyCells.size() != static_cast<size_t>(width)) return false;
  for (int x = 0; x < width; ++x) {
    const auto& column = lvl.emptyCells[static_cast<size_t>(x)];
    if (column.size() != static_cast<size_t>(height)) return false;
    for (int y = 0; y < height; ++y)
      if ((SolutionAt({x, y}) == SquareFill::Cross) != column[static_cast<size_t>(y)]) return false;
  }
  return true;
}

bool LevelState::TextsFitSize() const {
  // A 15 by 15 level is the largest the game ships; far beyond it is damage.
  constexpr int MAX_SIDE = 256;
  // The sides are checked before they are multiplied, so the cell count stays within 256 * 256 =
  // 65536 and no negative size reaches the cast.
  if (version != CURRENT_VERSION || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (solution.size() != cells || marks.size() != cells) return false;
  for (size_t i = 0; i < cells; ++i) {
    if (solution[i] != '0' && solution[i] != '1') return false;
    if (marks[i] < '0' || marks[i] > '3') return false;
    // '0' and '3' fit either kind of square, so only '1' and '2' are compared with the solution.
    const bool square = solution[i] == '1';
    // A square shows its solution: filled only on a solution square, crossed only on an empty cell.
    if ((marks[i] == '1' && !square) || (marks[i] == '2' && square)) return false;
  }
  for (int index : initialCrosses)
    if (index < 0 || static_cast<size_t>(index) >= cells || solution[static_cast<size_t>(index)] != '0')
      return false;
  return true;
}

// Zero lives pass, so a lost level is still well formed.
bool LevelState::WellFormed() const { return TextsFitSize() && lives >= 0 && hintsUsed >= 0; }

bool LevelState::Rebuild() {
  // Cleared before the check, so a state that fails it keeps no clues or counts from earlier and
  // Finished() is false.
  rowRuns_.clear();
  columnRuns_.clear();
  rowFinished_.clear();
  columnFinished_.clear();
  levelSquareCount_ = 0;
  guessedSquares_ = 0;
  if (!TextsFitSize()) return false;
  const Level lvl = AsLevel();
  rowRuns_ = LevelReader::GetRowsHints(lvl);
  columnRuns_ = LevelReader::GetColumnsHints(lvl);
  levelSquareCount_ = LevelReader::GetSquareCount(lvl);
  // A wrongly revealed square ('3') counts too, just as it does in Guess.
  for (size_t i = 0; i < solution.size(); ++i)
    if (solution[i] == '1' && marks[i] != '0') ++guessedSquares_;
  // A run is finished exactly when all its squares are revealed: its last one
  // was guessed, and that guess checked its row and column.
  auto finish = [this](bool row, const std::vector<SquareSequence>& clues, std::vector<std::vector<bool>>& out) {
    out.resize(clues.size());
    for (size_t line = 0; line < clues.size(); ++line) {
      const auto& runs = clues[line].sequences;
      out[line].resize(runs.size());
      // The flags are recomputed from the marks: a run at 0 to 2 with squares 0 and 1 revealed is
      // still open.
      for (size_t i = 0; i < runs.size(); ++i) out[line][i] = AllRevealed(row, static_cast<int>(line), runs[i]);
    }
  };
  finish(true, rowRuns_, rowFinished_);
  finish(false, columnRuns_, columnFinished_);
  return true;
}

// Compares the stored fields only, as the derived ones follow from them. A field added to
// StoredFields belongs here too.
bool LevelState::operator==(const LevelState& o) const {
  return version == o.version && level == o.level && levelName == o.levelName && section == o.section &&
         width == o.width && height == o.height && solution == o.solution && marks == o.marks &&
         initialCrosses == o.initialCrosses && lives == o.lives && hintsUsed == o.hintsUsed &&
         hintsEnabled == o.hintsEnabled && autoComplete == o.autoComplete;
}
