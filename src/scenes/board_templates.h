#pragma once
// Authoring of the board: the square template, the two clue widget
// templates, and the board's layout with its pictures, colours and timings.
#include "core/board_square.h"
#include "core/game_board.h"
#include "core/row_hint.h"
#include "engine/template.h"

namespace engine {
class Node;
}

namespace board_templates {

// Layout of the board in the 1080 × 1920 reference, layout units.
constexpr float GRID_SIZE = 750;          // the playing area: 75 per cell at 10 × 10, 50 at 15 × 15
constexpr float HINT_SIZE = 0.32f;        // clue depth as a share of the grid: 240
constexpr float COLUMN_BAND_HEIGHT = 276;
constexpr float CLUE_GAP = 10;            // the board's fixed gap between grid and clues
// Where the grid's centre sits, from the screen's centre.
constexpr float GRID_OFFSET_X = 123;
constexpr float GRID_OFFSET_Y = -87;

engine::Template<BoardSquare> SquareTemplate();
engine::Template<RowHint> ColumnClueTemplate();
engine::Template<RowHint> RowClueTemplate();

// The board with its clue areas under `parent` (a node of a canvas). The
// board is live when this returns (its pool of squares made).
GameBoard* BuildBoard(engine::Node* parent);

// A canvas with the paper background and the board: the game screen's
// middle, on its own. Tests and screenshots use it.
GameBoard* BuildBoardScreen();

}  // namespace board_templates
