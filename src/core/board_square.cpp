/*
 * Passes presses on a cell to the board and draws what the cell reveals. GuessSquareFill and
 * ClearSquare both go through ShowMark, which alone changes mark_, picks the sprite and colour and
 * starts a fade. The fades then write the colours frame by frame until they end or the next
 * ShowMark stops them. The references to the board and the pictures may be empty, and the calls on
 * them are then skipped.
 */
#include "core/board_square.h"

#include <algorithm>

#include "core/game_board.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/image.h"

void BoardSquare::OnPointerDown(const engine::PointerEventData& e) {
  BoardSquareSafeSpace zone = BoardSquareSafeSpace::None;
  IsInputInsideSafeSpace(e, zone);
  // The board is told of the press even when no zone was found; zone is then None.
  if (GameBoard* board = gameBoard.Get()) board->OnPointerDown(this, zone, e.pointerId);
}

void BoardSquare::OnPointerEnter(const engine::PointerEventData& /*e*/) {
  if (GameBoard* board = gameBoard.Get()) board->OnPointerEnter(this);
}

// With p = 0.2, the point (0.1, 0.9) gives Left and Top together, and (0.5, 0.5) gives None. A
// point exactly on a boundary belongs to the middle.
BoardSquareSafeSpace BoardSquare::SafeSpaceAt(float u, float v, float p) {
  BoardSquareSafeSpace zone = BoardSquareSafeSpace::None;
  if (u < p) zone = zone | BoardSquareSafeSpace::Left;
  else if (u > 1 - p) zone = zone | BoardSquareSafeSpace::Right;
  if (v < p) zone = zone | BoardSquareSafeSpace::Bottom;
  else if (v > 1 - p) zone = zone | BoardSquareSafeSpace::Top;
  return zone;
}

void BoardSquare::IsInputInsideSafeSpace(const engine::PointerEventData& e, BoardSquareSafeSpace& safeSpace) const {
  safeSpace = BoardSquareSafeSpace::None;
  engine::Vector2 local;
  if (!node()->ScreenPointToLocalPoint(e.position, local)) return;
  const engine::Rect r = node()->LocalRect();
  // An empty rectangle would mean dividing by zero below, so the zone stays None.
  if (r.width <= 0 || r.height <= 0) return;
  // The rectangle need not start at 0: with r.x = -50 and a width of 100, local x = -40 gives the
  // fraction 0.1.
  safeSpace = SafeSpaceAt((local.x - r.x) / r.width, (local.y - r.y) / r.height, safeSpacePercentage);
}

bool BoardSquare::GuessSquareFill(SquareFill guess) {
  const bool correct = guess == fill;
  ShowMark(!correct ? SquareMark::WrongRevealed : fill == SquareFill::Square ? SquareMark::Filled : SquareMark::Crossed,
           /*animate=*/true);
  return correct;
}

void BoardSquare::ShowMark(SquareMark mark, bool animate) {
  // Must come before the colours are set, or a fade still running would overwrite them on its next
  // frame.
  StopAllRoutines();
  // Only a wrong guess's fade lights the wash; every other mark shows without it.
  SetWashColor(engine::Color::Clear());
  mark_ = mark;
  if (mark == SquareMark::Unknown) {
    guessed = false;
    SetImageColor(engine::Color::Clear());
    return;
  }
  if (engine::Image* picture = image.Get()) picture->sprite = fill == SquareFill::Cross ? crossMark : squareMark;
  SetImageColor(RevealedColor());
  guessed = true;
  if (!animate) return;
  if (mark == SquareMark::WrongRevealed) {
    StartRoutine(WrongGuessAnimation());
  } else if (mark == SquareMark::Filled) {
    StartRoutine(SquareAnimation());
  }  // a right cross has no effect
}

void BoardSquare::ClearSquare() {
  ShowMark(SquareMark::Unknown, false);
  // ShowMark resets guessed and the mark but leaves locked alone.
  locked = false;
}

engine::Routine BoardSquare::WrongGuessAnimation() {
  const engine::Color target = RevealedColor();
  float elapsed = 0;
  do {
    // Capping the time makes the last pass use t = 1, so the fade ends on the target colour even
    // when a long frame overshoots. The first colour is set before the first wait.
    elapsed = std::min(WRONG_GUESS_TIME, elapsed + engine::Time::deltaTime());
    const float t = elapsed / WRONG_GUESS_TIME;
    SetImageColor(engine::Color::Lerp(wrongColor, target, t));
    SetWashColor(engine::Color::Lerp(wrongWashColor, wrongWashColor.WithAlpha(0), t));
    co_await engine::NextFrame{};
  } while (elapsed < WRONG_GUESS_TIME);
}

engine::Routine BoardSquare::SquareAnimation() {
  float elapsed = 0;
  do {
    elapsed = std::min(SQUARE_ANIMATION_TIME, elapsed + engine::Time::deltaTime());
    SetImageColor(engine::Color::Lerp(squareAnimColor, squareColor, elapsed / SQUARE_ANIMATION_TIME));
    co_await engine::NextFrame{};
  } while (elapsed < SQUARE_ANIMATION_TIME);
}

void BoardSquare::SetImageColor(engine::Color c) {
  if (engine::Image* picture = image.Get()) picture->color = c;
}

void BoardSquare::SetWashColor(engine::Color c) {
  if (engine::Image* wash = wrongWash.Get()) wash->color = c;
}

// Without a picture the answer is the same clear colour an unrevealed square has.
engine::Color BoardSquare::CurrentColor() const {
  const engine::Image* picture = image.Get();
  return picture ? picture->color : engine::Color::Clear();
}
