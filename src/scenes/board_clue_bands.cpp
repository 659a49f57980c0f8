/*
 * Compares the static board size each frame with the last one shown and, once it is positive and
 * different, gives both band images a sprite for their line count.
 */
#include "scenes/board_clue_bands.h"

#include <cmath>

#include "core/game_board.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "scenes/board_art.h"

void BoardClueBands::LateUpdate() {
  if (GameBoard::size.x > 0 && GameBoard::size.y > 0 && !(GameBoard::size == shown_)) Show(GameBoard::size);
}

void BoardClueBands::Show(engine::Vector2Int cells) {
  shown_ = cells;
  if (engine::Image* band = rowBand.Get()) band->sprite = Band(cells.y, true, band->node()->LocalSize());
  if (engine::Image* band = columnBand.Get()) band->sprite = Band(cells.x, false, band->node()->LocalSize());
}

engine::SpritePtr BoardClueBands::Band(int cells, bool rows, engine::Vector2 size) {
  // The key leaves out pixel size and radius, so both must be settled before a count is first
  // shown.
  auto& sprite = cache_[{cells, rows}];
  if (!sprite)
    sprite = board_art::ClueBand(cells, rows, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)),
                                 radius);
  return sprite;
}
