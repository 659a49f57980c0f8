/*
 * Moves the tutorial hand to the first unguessed cell of its list and animates its rings.
 * LateUpdate calls Place each frame, so the hand moves on once a cell is guessed, then advances
 * phase_, the loop position in [0, 1) that the rings share.
 */
#include "progress/onboarding_hand.h"

#include <cmath>

#include "core/board_square.h"
#include "core/game_board.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/image.h"

engine::Vector2Int OnboardingHand::Target() const {
  GameBoard* b = board.Get();
  if (!b) return {-1, -1};
  for (const engine::Vector2Int& cell : cells) {
    const BoardSquare* square = b->SquareAt(cell.x, cell.y);
    if (square && !square->guessed) return cell;
  }
  return {-1, -1};
}

void OnboardingHand::OnEnable() {
  phase_ = 0;
  Place();
}

void OnboardingHand::LateUpdate() {
  Place();
  phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / PULSE_TIME, 1.f);
  const size_t count = rings.size();
  for (size_t i = 0; i < count; ++i) {
    engine::Image* ring = rings[i].Get();
    if (!ring) continue;
    // Spreads the rings evenly over the loop: at phase 0.75, two rings stand at 0.75 and 0.25.
    const float t = std::fmod(phase_ + static_cast<float>(i) / static_cast<float>(count), 1.f);
    // Ease-out growth; the ring fades as it grows.
    const float grow = 1 - (1 - t) * (1 - t);
    // By default, t = 0.5 gives grow 0.75 and scale 1.15.
    const float s = ringStartScale + (ringEndScale - ringStartScale) * grow;
    ring->node()->rect.scale = {s, s};
    ring->SetAlpha(ringAlpha * (1 - t));
  }
}

void OnboardingHand::Place() {
  if (cells.empty()) return;
  const engine::Vector2Int target = Target();
  const bool any = target.x >= 0;
  if (engine::Node* v = visual.Get()) v->SetActive(any);
  if (!any) return;
  const engine::Vector2Int size = GameBoard::size;
  // Guards the divisions below against a board with no size.
  if (size.x <= 0 || size.y <= 0) return;
  engine::LayoutRect& rect = node()->rect;
  // The cell's centre as a fraction of the board: column 2 of 5 gives 0.5.
  const engine::Vector2 at{(static_cast<float>(target.x) + 0.5f) / static_cast<float>(size.x),
                           (static_cast<float>(target.y) + 0.5f) / static_cast<float>(size.y)};
  rect.anchorMin = rect.anchorMax = at;
  rect.anchoredPosition = {0, 0};
}
