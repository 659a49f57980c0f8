#pragma once
// The tutorial's pointer: a hand with pulsing rings that sits on the first
// cell of its list the player has not revealed yet, so it walks along the
// cells of a stage as they are guessed. With no cells it stays where it was
// put (on the mode switch). The rings grow and fade on a loop.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class GameBoard;

namespace engine {
class Image;
class Node;
}  // namespace engine

class OnboardingHand : public engine::Component {
 public:
  static constexpr float PULSE_TIME = 1.2f;

  // Set while authoring. The hand's node is a child of the board's node.
  engine::Ref<GameBoard> board;
  std::vector<engine::Vector2Int> cells;
  // Shown while there is a cell to point at.
  engine::Ref<engine::Node> visual;
  // Grown and faded in turn, half a loop apart.
  std::vector<engine::Ref<engine::Image>> rings;
  float ringAlpha = 0.55f;
  float ringStartScale = 0.55f;
  float ringEndScale = 1.35f;

  // The cell pointed at, or (-1, -1) when every cell of the list is revealed.
  engine::Vector2Int Target() const;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Place();
  float phase_ = 0;
};
