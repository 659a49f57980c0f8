#pragma once
// While a finger presses the board, the row and the column under it get a
// light teal wash, across the grid and the clue bands alike, so the player
// can read the clues of the cell being touched. Drawn under the squares and
// takes no input: it only shows where the finger is.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class GameBoard;

namespace engine {
class TextureImage;
}

class BoardFocusWash : public engine::Component {
 public:
  engine::Ref<GameBoard> board;
  // Each strip spans its whole area (grid or clue band) and is narrowed to one
  // line through its anchors and uvRect, so its texture's rounded corners stay
  // where the area's are.
  engine::Ref<engine::TextureImage> gridRow;
  engine::Ref<engine::TextureImage> gridColumn;
  engine::Ref<engine::TextureImage> rowClue;
  engine::Ref<engine::TextureImage> columnClue;

  // The cell washed now; (-1, -1) when none.
  engine::Vector2Int Focus() const { return focus_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Vector2Int CellUnderFinger() const;
  void Show(engine::Vector2Int cell);

  engine::Vector2Int focus_{-1, -1};
};
