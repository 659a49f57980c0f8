/*
 * Each frame finds the cell under pointer 0 and, only when it differs from the one in focus_,
 * moves four strips onto that cell's row and column. Show alone changes focus_ and the strips, and
 * (-1, -1) stands for no wash. Enabling the component starts from that state.
 */
#include "scenes/board_focus_wash.h"

#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/ui/texture_image.h"

namespace {

// Null when the node is gone, has no BoardSquare, or its square belongs to another board.
const BoardSquare* SquareOf(const engine::Ref<engine::Node>& node, const GameBoard* board) {
  const engine::Node* n = node.Get();
  const BoardSquare* square = n ? n->GetComponent<BoardSquare>() : nullptr;
  return square && square->gameBoard.Get() == board ? square : nullptr;
}

// One line of `cells` along x (column) or y (row) of its area.
void Narrow(engine::TextureImage* strip, bool row, int line, int cells) {
  if (!strip) return;
  const float from = static_cast<float>(line) / static_cast<float>(cells);
  const float to = static_cast<float>(line + 1) / static_cast<float>(cells);
  engine::LayoutRect& r = strip->node()->rect;
  r.anchorMin = row ? engine::Vector2{0, from} : engine::Vector2{from, 0};
  r.anchorMax = row ? engine::Vector2{1, to} : engine::Vector2{to, 1};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = {0, 0};
  strip->uvRect = row ? engine::Rect{0, from, 1, to - from} : engine::Rect{from, 0, to - from, 1};
  strip->node()->SetActive(true);
}

void Hide(engine::TextureImage* strip) {
  if (strip) strip->node()->SetActive(false);
}

}  // namespace

void BoardFocusWash::OnEnable() { Show({-1, -1}); }

void BoardFocusWash::LateUpdate() {
  const engine::Vector2Int cell = CellUnderFinger();
  if (!(cell == focus_)) Show(cell);
}

engine::Vector2Int BoardFocusWash::CellUnderFinger() const {
  const GameBoard* b = board.Get();
  if (!b || GameManager::GameState() != GameState::Playing || !engine::PointerInput::IsPointerDown(0)) return {-1, -1};
  const engine::PointerEventData* data = engine::PointerInput::Data(0);
  // Only a press that began on this board's squares; a finger sliding in from
  // elsewhere, or a press on a popup above the board, washes nothing.
  if (!data || !SquareOf(data->pointerPress, b)) return {-1, -1};
  // The finger may have slid since the press, so the cell comes from the square it is over now.
  const BoardSquare* under = SquareOf(data->pointerEnter, b);
  return under ? under->position : engine::Vector2Int{-1, -1};
}

void BoardFocusWash::Show(engine::Vector2Int cell) {
  focus_ = cell;
  const engine::Vector2Int cells = GameBoard::size;
  // Passing this test also proves both counts are above zero, which Narrow needs for its division.
  if (cell.x < 0 || cell.y < 0 || cell.x >= cells.x || cell.y >= cells.y) {
    focus_ = {-1, -1};
    for (auto* strip : {gridRow.Get(), gridColumn.Get(), rowClue.Get(), columnClue.Get()}) Hide(strip);
    return;
  }
  Narrow(gridRow.Get(), true, cell.y, cells.y);
  Narrow(rowClue.Get(), true, cell.y, cells.y);
  Narrow(gridColumn.Get(), false, cell.x, cells.x);
  Narrow(columnClue.Get(), false, cell.x, cells.x);
}
