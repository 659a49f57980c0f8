/*
 * Turns a picture into a playable grid and passes pointer input to a LevelState that judges it.
 * BuildLevel stores the level, makes the state from it, then lays out squares and clues. Presses
 * and drags both end in GuessSquare, which asks the state, draws the outcome and raises
 * onGuessSquare last. The marks live in the state; squares and clue widgets show them. The level,
 * its size, the active fill and the selected square are static, so they outlast a board object.
 */
#include "core/game_board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/board_square.h"
#include "core/game_board_full_screen_transitioner.h"
#include "core/game_manager.h"
#include "core/gameboard_back_image.h"
#include "core/level_manager.h"
#include "core/level_reader.h"
#include "core/row_hint.h"
#include "economy/game_settings.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "helpers/game_debug.h"
#include "helpers/singleton.h"

engine::Image* GameBoard::BoardImage() {
  GameBoard* board = instance.Get();
  return board ? board->boardImage.Get() : nullptr;
}

// The event belongs to the board that is current at the call, so a listener added here hears
// nothing from a later board unless it is added again.
GameBoard::GuessEvent& GameBoard::OnGuessSquare() {
  // Listeners that arrive before any board get a holder that nobody raises.
  static GuessEvent orphan;
  GameBoard* board = instance.Get();
  return board ? board->onGuessSquare : orphan;
}

void GameBoard::Awake() {
  if (!ClaimSceneInstance(instance, this)) {
    GameDebug::LogError("Multiple gameboards on the scene", this);
    Component::Destroy(this);
    return;
  }
  EnsurePool();
}

// Makes the pool once. SetBoard calls it again after Awake, for a board whose template was given
// later. Without a squaresParent the squares go under the board's own node.
void GameBoard::EnsurePool() {
  if (squarePool || !squareTemplate) return;
  squarePool = std::make_unique<ObjectPool<BoardSquare>>(INITIAL_POOL_SIZE, squareTemplate,
                                                         squaresParent ? squaresParent.Get() : node());
}

void GameBoard::Update() {
  if (mouseDown && engine::PointerInput::PrimaryPointerUpThisFrame()) mouseDown = false;
}

void GameBoard::OnDisable() { LeaveFullScreen(); }

void GameBoard::LeaveFullScreen() {
  if (auto* transitioner = fullScreenTransitioner.Get()) transitioner->SetFullscreenMode(false, true);
}

// The grid is column first, squares[x][y]. A position off the grid gives null, which callers take
// as "no square there" instead of checking the range themselves.
BoardSquare* GameBoard::SquareAt(int x, int y) const {
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= squares.size()) return nullptr;
  const auto& column = squares[static_cast<size_t>(x)];
  if (static_cast<size_t>(y) >= column.size()) return nullptr;
  return column[static_cast<size_t>(y)].Get();
}

// --- building -------------------------------------------------------------

void GameBoard::CreateLevel(const engine::TexturePtr& picture, PortraitSection section, bool addCrosses,
                            bool autoComplete_, int randomKey) {
  BuildLevel(LevelReader::GetLevelFromTexture2D(picture, section), addCrosses, autoComplete_, randomKey);
}

void GameBoard::CreateLevel(const engine::TexturePtr& picture, bool addCrosses, bool autoComplete_, int randomKey) {
  BuildLevel(LevelReader::GetLevelFromTexture2D(picture), addCrosses, autoComplete_, randomKey);
}

// The order matters: AddInitialMarkedCrosses picks its cells from the state and shows each pick on
// its square, so both must exist before it runs. The 0.5 asks for half of the empty cells.
void GameBoard::BuildLevel(Level newLevel, bool addCrosses, bool autoComplete_, int randomKey) {
  level = std::move(newLevel);
  // The level's own size: half the picture for a quadrant, all of it otherwise.
  size = level.size;
  state = LevelState(level, autoComplete_, 0);
  SetBoard(level);
  SetColumnsHints(level);
  SetRowsHints(level);
  if (addCrosses) AddInitialMarkedCrosses(randomKey, 0.5f);
}

namespace {

// The board picture's rectangle on the screen: its bottom-left corner, the
// screen pixels per layout unit there, and its size in layout units.
struct BoardFrame {
  engine::Vector2 corner;
  float scale = 1;
  engine::Vector2 size;
};

// The corner is worked back from the centre. A 600 by 600 picture at scale 0.5, centred on (400,
// 300), covers 300 pixels each way, so its corner is (250, 150). The x scale serves both axes. A
// null node gives a zero size at scale 1.
BoardFrame FrameOf(const engine::Node* boardNode) {
  BoardFrame f;
  if (!boardNode) return f;
  const engine::LayoutTransform t = boardNode->WorldTransform();
  f.size = boardNode->LocalSize();
  f.scale = t.scale.x;
  const engine::Rect world = boardNode->WorldRect();
  f.corner = world.center() - f.size * f.scale * 0.5f;
  return f;
}

}  // namespace

void GameBoard::SetBoard(const Level& lvl) {
  if (auto* back = backImage.Get()) back->SetImage(lvl.size.x, lvl.size.y);
  engine::Image* picture = boardImage.Get();
  const BoardFrame f = FrameOf(picture ? picture->node() : node());
  const int w = std::max(0, lvl.size.x);
  const int h = std::max(0, lvl.size.y);
  squareSize = {w > 0 ? f.size.x / static_cast<float>(w) : 0.f, h > 0 ? f.size.y / static_cast<float>(h) : 0.f};

  EnsurePool();
  squares.assign(static_cast<size_t>(w), std::vector<engine::Ref<BoardSquare>>(static_cast<size_t>(h)));
  if (!squarePool) {
    GameDebug::LogError("The board has no square template", this);
    return;
  }
  squarePool->Reset();
  std::vector<BoardSquare*> taken = squarePool->Get(w * h);
  size_t next = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (next >= taken.size()) break;
      BoardSquare* square = taken[next++];
      engine::Node* n = square->node();
      n->rect.sizeDelta = squareSize;
      // The half step aims at the square's centre: with squares of 60 units at scale 0.5, column 3
      // lies 3.5 * 60 * 0.5 = 105 pixels right of the corner.
      n->SetWorldPosition(f.corner + engine::Vector2{(static_cast<float>(x) + 0.5f) * squareSize.x * f.scale,
                                                (static_cast<float>(y) + 0.5f) * squareSize.y * f.scale});
      squares[static_cast<size_t>(x)][static_cast<size_t>(y)] = square;
      square->gameBoard = this;
      square->position = {x, y};
      // A board built without a reset first still starts from unrevealed squares.
      if (square->guessed) square->ClearSquare();
      square->SetSquareFill(lvl.emptyCells[static_cast<size_t>(x)][static_cast<size_t>(y)] ? SquareFill::Cross
                                                                                           : SquareFill::Square);
    }
  }
  // Activated only after size, position and fill are set, so no square appears with the values of
  // an earlier level.
  for (BoardSquare* square : taken) square->node()->SetActive(true);

  if (picture) {
    const engine::SpritePtr& bg = w == 15 ? background15 : w == 10 ? background10 : background5;
    picture->sprite = bg;
  }
}

void GameBoard::SetColumnsHints(const Level& lvl) { SetHints(lvl, HintAxis::Columns); }

void GameBoard::SetRowsHints(const Level& lvl) { SetHints(lvl, HintAxis::Rows); }

// One clue per column above the picture, or per row left of it, each as wide
// (or high) as its line of squares.
void GameBoard::SetHints(const Level& lvl, HintAxis axis) {
  const bool columns = axis == HintAxis::Columns;
  std::vector<SquareSequence>& sequences = columns ? columnSquareSequences : rowSquareSequences;
  std::vector<engine::Ref<RowHint>>& hints = columns ? columnHints : rowHints;
  sequences = columns ? LevelReader::GetColumnsHints(lvl) : LevelReader::GetRowsHints(lvl);
  // The old widgets go first because the new ones are appended to the same list, whose index is
  // the line number that ShowLine and DrawState look up.
  DestroyHints(hints);
  engine::Image* picture = boardImage.Get();
  const BoardFrame f = FrameOf(picture ? picture->node() : node());
  const GameBoardSize boardSize = lvl.size.x == 10 ? GameBoardSize::s10x10 : GameBoardSize::s15x15;
  const int lines = columns ? lvl.size.x : lvl.size.y;
  // The thickness of one line in layout units: 15 rows in 600 units give 40, so the clue of row 2
  // sits 2.5 * 40 = 100 units above the bottom edge, before scaling.
  const float cell = lines > 0 ? (columns ? f.size.x : f.size.y) / static_cast<float>(lines) : 0.f;
  const engine::Ref<engine::Node>& parentRef = columns ? columnHintsParent : rowHintsParent;
  engine::Node* parent = parentRef ? parentRef.Get() : node();
  engine::Template<RowHint>& hintTemplate = columns ? columnHintTemplate : rowHintTemplate;
  hints.reserve(sequences.size());
  for (size_t i = 0; i < sequences.size(); ++i) {
    RowHint* hint = hintTemplate.Instantiate(parent);
    if (!hint) {
      GameDebug::LogError(columns ? "The board has no column clue template" : "The board has no row clue template", this);
      hints.clear();
      return;
    }
    engine::Node* n = hint->node();
    const float along = (static_cast<float>(i) + 0.5f) * cell * f.scale;
    if (columns) {
      n->rect.sizeDelta = {cell, hintSize * f.size.y};
      n->SetWorldPosition({f.corner.x + along, f.corner.y + f.size.y * f.scale + 10});
    } else {
      n->rect.sizeDelta = {hintSize * f.size.x, cell};
      n->SetWorldPosition({f.corner.x - 10 - 0.5f * hintSize * f.size.x * f.scale, f.corner.y + along});
    }
    hint->SetNumbers(sequences[i], boardSize);
    n->SetActive(true);
    hints.emplace_back(hint);
  }
}

void GameBoard::DestroyHints(std::vector<engine::Ref<RowHint>>& hints) {
  for (auto& ref : hints)
    if (RowHint* hint = ref.Get()) engine::Node::Destroy(hint->node());
  hints.clear();
}

void GameBoard::AddInitialMarkedCrosses(int levelIndex, float percentage) {
  // Column by column, as the squares are laid out: the same key gives the same crosses.
  std::vector<engine::Vector2Int> empty;
  for (int x = 0; x < state.width; ++x)
    for (int y = 0; y < state.height; ++y)
      if (state.SolutionAt({x, y}) == SquareFill::Cross && !state.Revealed({x, y})) empty.push_back({x, y});
  const float p = std::clamp(percentage, 0.f, 1.f);
  // The fraction is cut off: 0.5 of 11 empty cells is 5.5, so 5 get a cross.
  const int count = static_cast<int>(p * static_cast<float>(empty.size()));
  // Seeding right before the draws makes the picks depend on the key and the list alone. Drawing
  // anything else between here and the loop would change the crosses a key gives.
  engine::Random::InitState(static_cast<uint32_t>(levelIndex));
  for (int i = 0; i < count && !empty.empty(); ++i) {
    const int index = engine::Random::Range(0, static_cast<int>(empty.size()));
    const engine::Vector2Int cell = empty[static_cast<size_t>(index)];
    state.AddInitialCross(cell);
    if (BoardSquare* square = SquareAt(cell.x, cell.y)) square->ShowMark(state.MarkAt(cell), /*animate=*/false);
    // Taken out so that no cell is picked twice; erase keeps the order of the rest, on which the
    // following picks depend.
    empty.erase(empty.begin() + index);
  }
}

// Empties the board for another level. The clue widgets are destroyed, while the squares are
// cleared and then go back to the pool for reuse.
void GameBoard::ResetBoard() {
  LeaveFullScreen();
  state = LevelState();
  rowSquareSequences.clear();
  columnSquareSequences.clear();
  DestroyHints(rowHints);
  DestroyHints(columnHints);
  for (const auto& column : squares)
    for (const auto& ref : column)
      if (BoardSquare* square = ref.Get()) square->ClearSquare();
  if (squarePool) squarePool->Reset();
}

// Starts the same level over: unlike in ResetBoard, the squares and clue widgets stay in place and
// lose only their marks. Restart is given the lives the state holds at this moment.
void GameBoard::ClearBoard() {
  LeaveFullScreen();
  state.Restart(state.lives);
  for (auto* hints : {&rowHints, &columnHints})
    for (auto& ref : *hints)
      if (RowHint* hint = ref.Get()) hint->ClearHint();
  for (const auto& column : squares)
    for (const auto& ref : column)
      if (BoardSquare* square = ref.Get()) square->ClearSquare();
}

// Works on a copy and assigns it only after Rebuild accepts it, so a false result leaves the state
// and the drawing untouched. Only progress is copied; the solution and autoComplete stay those of
// the level already built, so CreateLevel must run first.
bool GameBoard::RestoreState(const LevelState& saved) {
  if (saved.width != state.width || saved.height != state.height || saved.solution != state.solution) return false;
  LevelState next = state;
  next.marks = saved.marks;
  next.initialCrosses = saved.initialCrosses;
  next.lives = saved.lives;
  next.hintsUsed = saved.hintsUsed;
  next.hintsEnabled = saved.hintsEnabled;
  if (!next.Rebuild()) return false;
  state = std::move(next);
  DrawState();
  return true;
}

void GameBoard::DrawState() {
  for (int x = 0; x < state.width; ++x)
    for (int y = 0; y < state.height; ++y)
      if (BoardSquare* square = SquareAt(x, y)) square->ShowMark(state.MarkAt({x, y}), /*animate=*/false);
  for (bool row : {true, false}) {
    auto& hints = row ? rowHints : columnHints;
    for (size_t line = 0; line < hints.size(); ++line) {
      RowHint* hint = hints[line].Get();
      if (!hint) continue;
      hint->ClearHint();
      for (int run = 0; run < hint->RunCount(); ++run)
        if (state.RunFinished(row, static_cast<int>(line), run)) hint->SetHintFinished(run);
    }
  }
}

// --- input ----------------------------------------------------------------

void GameBoard::OnPointerDown(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace) {
  if (engine::PointerInput::PrimaryPointerDownThisFrame()) Press(boardSquare, safeSpace);
}

void GameBoard::OnPointerDown(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace, int pointerId) {
  // A second finger never starts a guess or takes over the drag.
  if (pointerId == 0 || engine::PointerInput::PrimaryPointerDownThisFrame()) Press(boardSquare, safeSpace);
}

void GameBoard::Press(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace) {
  if (!boardSquare) return;
  // Set before the guess, because GuessSquare clears it on a wrong one; the other order would let
  // the drag go on after a mistake.
  mouseDown = true;
  pointerDirection = PointerDirection::stationary;
  BoardSquare* target = boardSquare;
  if (safeSpace != BoardSquareSafeSpace::None && boardSquare->fill != squareFillActiveMode)
    target = GetAutocorrectedSquare(boardSquare, safeSpace);
  selectedSquarePosition = target->position;
  inputPosOnClick = engine::PointerInput::PrimaryPointerPosition();
  GuessSquare(target);
}

// Looks at one neighbour only: the first flagged side that has one, in the order right, left, top,
// bottom. On a 5 by 5 board, a press on (4, 2) flagged right and top skips right, as 4 is the last
// column, and looks at (4, 3). If that square has another fill or is already guessed, the pressed
// one is returned.
BoardSquare* GameBoard::GetAutocorrectedSquare(BoardSquare* boardSquare, BoardSquareSafeSpace safeSpace) {
  const int x = boardSquare->position.x;
  const int y = boardSquare->position.y;
  const int width = static_cast<int>(squares.size());
  const int height = width > 0 ? static_cast<int>(squares[0].size()) : 0;
  GameDebug::Log("Autocorrect press on [" + std::to_string(x) + ", " + std::to_string(y) + "]", this);
  engine::Vector2Int cell{x, y};
  if (HasSafeSpace(safeSpace, BoardSquareSafeSpace::Right) && x < width - 1) cell = {x + 1, y};
  else if (HasSafeSpace(safeSpace, BoardSquareSafeSpace::Left) && x > 0) cell = {x - 1, y};
  else if (HasSafeSpace(safeSpace, BoardSquareSafeSpace::Top) && y < height - 1) cell = {x, y + 1};
  else if (HasSafeSpace(safeSpace, BoardSquareSafeSpace::Bottom) && y > 0) cell = {x, y - 1};
  BoardSquare* neighbour = SquareAt(cell.x, cell.y);
  if (neighbour && neighbour->fill == squareFillActiveMode && !neighbour->guessed) return neighbour;
  return boardSquare;
}

// Guesses the squares between the last selected one and the one entered, so a fast drag leaves no
// gaps. The first move fixes the axis until the next press, horizontal on a tie, and the offset
// along the other axis is dropped. In a horizontal drag from (2, 3) into (5, 4), step is (3, 1),
// so (3, 3), (4, 3) and (5, 3) are guessed in turn.
void GameBoard::OnPointerEnter(BoardSquare* boardSquare) {
  if (!mouseDown || !boardSquare) return;
  const engine::Vector2 d = inputPosOnClick - engine::PointerInput::PrimaryPointerPosition();
  const engine::Vector2Int step = boardSquare->position - selectedSquarePosition;
  if (step == engine::Vector2Int{0, 0}) return;
  if (pointerDirection == PointerDirection::stationary)
    pointerDirection = std::fabs(d.x) >= std::fabs(d.y) ? PointerDirection::horizontal : PointerDirection::vertical;
  const bool horizontal = pointerDirection == PointerDirection::horizontal;
  int count = horizontal ? step.x : step.y;
  engine::Vector2Int unit = horizontal ? engine::Vector2Int{1, 0} : engine::Vector2Int{0, 1};
  if (count < 0) {
    count = -count;
    unit = {-unit.x, -unit.y};
  }
  // mouseDown is read on each pass because a wrong guess clears it, which spares the squares
  // behind it.
  for (int i = 0; i < count && mouseDown; ++i) {
    const engine::Vector2Int next = selectedSquarePosition + unit;
    BoardSquare* square = SquareAt(next.x, next.y);
    if (!square) break;  // a drag left over from another level
    selectedSquarePosition = next;
    GuessSquare(square);
  }
}

// --- judging --------------------------------------------------------------

void GameBoard::GuessSquare(BoardSquare* square) {
  if (!square || square->locked || GameManager::GameState() != GameState::Playing) return;
  const engine::Vector2Int cell = square->position;
  if (square->guessed || !state.Contains(cell) || state.Revealed(cell)) return;
  // The hint is paid after the checks above, so a press on a revealed square costs nothing. With 3
  // hints left, one accepted guess in hint mode leaves 2, whatever its outcome.
  const bool useHint = LevelManager::IsHintsEnabled() && GameSettings::Hints() >= 1;
  if (useHint) GameSettings::SetHints(GameSettings::Hints() - 1);
  const GuessOutcome outcome = state.Guess(cell, squareFillActiveMode, useHint);
  square->ShowMark(state.MarkAt(cell), /*animate=*/true);
  if (!outcome.correct) mouseDown = false;
  for (const GuessOutcome::Line& line : outcome.lines) ShowLine(line, cell);
  // Raised last, so listeners find the state, the squares and the clues already updated.
  onGuessSquare.Raise(outcome.correct, outcome.finished, outcome.completedLine, outcome.squareType);
}

// Finished runs are shown even while the line is incomplete; the flash, the clue's animation and
// the crossed squares wait for a completed line. Those squares are drawn from the marks the state
// holds after the guess.
void GameBoard::ShowLine(const GuessOutcome::Line& line, engine::Vector2Int guessed) {
  const auto& hints = line.row ? rowHints : columnHints;
  RowHint* hint =
      line.index >= 0 && static_cast<size_t>(line.index) < hints.size() ? hints[static_cast<size_t>(line.index)].Get()
                                                                          : nullptr;
  if (hint)
    for (int run : line.finishedRuns) hint->SetHintFinished(run);
  if (!line.completed) return;
  if (auto* back = backImage.Get()) {
    if (line.row) back->AnimateRow(guessed.x, guessed.y);
    else back->AnimateColumn(guessed.x, guessed.y);
  }
  if (hint) hint->PlayCompletedAnimation();
  for (engine::Vector2Int cell : line.crossed)
    if (BoardSquare* s = SquareAt(cell.x, cell.y)) s->ShowMark(state.MarkAt(cell), /*animate=*/false);
}
