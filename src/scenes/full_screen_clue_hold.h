#pragma once
// While the full-screen view fades the clue areas (and the section map that
// sits in one), they stay exactly where the normal view shows them and only
// fade; the board alone grows and moves. Carried along by the board's ×1.25
// they would slide off the screen's left edge, cut, before they were gone.
// At rest nothing is changed: in the normal view the areas sit in place
// anyway, and in the full-screen view they are invisible and follow the board.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class GameBoardFullScreenTransitioner;

namespace engine {
class Node;
}

class FullScreenClueHold : public engine::Component {
 public:
  engine::Ref<GameBoardFullScreenTransitioner> transitioner;
  // Children of the transitioner's node.
  std::vector<engine::Ref<engine::Node>> areas;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<engine::Vector2> rest_;  // the areas' own anchored positions
};
