#pragma once
// The two clue bands beside the board, with their alternating five-line
// blocks. The block count follows the level's size, so the bands are
// redrawn (once per size, then cached) when a level of another size is built.
#include <map>
#include <utility>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace engine {
class Image;
}

class BoardClueBands : public engine::Component {
 public:
  engine::Ref<engine::Image> rowBand;
  engine::Ref<engine::Image> columnBand;
  float radius = 24;

  // Draws the bands for a board of that many columns and rows.
  void Show(engine::Vector2Int cells);

 protected:
  void LateUpdate() override;

 private:
  engine::SpritePtr Band(int cells, bool rows, engine::Vector2 size);

  engine::Vector2Int shown_{-1, -1};
  std::map<std::pair<int, bool>, engine::SpritePtr> cache_;
};
