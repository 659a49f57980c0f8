#include "scenes/full_screen_clue_hold.h"

#include "core/game_board_full_screen_transitioner.h"
#include "engine/node.h"
#include "engine/ui/fade_group.h"

void FullScreenClueHold::Start() {
  rest_.clear();
  for (const auto& ref : areas) rest_.push_back(ref ? ref->rect.anchoredPosition : engine::Vector2{});
}

void FullScreenClueHold::LateUpdate() {
  const GameBoardFullScreenTransitioner* t = transitioner.Get();
  if (!t || rest_.size() != areas.size()) return;
  const engine::Node* board = t->node();
  const engine::FadeGroup* group = t->hHintGroup.Get();
  const float alpha = group ? group->alpha : 0.f;
  const engine::Vector2 s = board->rect.scale;
  // Only while the clues fade: both ends of a fade are rest poses.
  const bool hold = alpha > 0 && alpha < 1 && s.x != 0 && s.y != 0;
  const engine::Vector2 boardSize = board->LocalSize();
  const engine::Vector2 offset = t->defaultAnchoredPosition - board->rect.anchoredPosition;
  for (size_t i = 0; i < areas.size(); ++i) {
    engine::Node* area = areas[i].Get();
    if (!area) continue;
    area->rect.anchoredPosition = rest_[i];
    area->rect.scale = {1, 1};
    if (!hold) continue;
    // The area's pivot in the board's space at rest, p0. With the board at
    // (P, s), the pivot that lands where p0 lands at (P0, 1) is
    // (P0 - P + p0) / s, so the area moves by that minus p0 and scales by 1 / s.
    const engine::Vector2 p0 = area->rect.PivotIn(boardSize, board->rect.pivot);
    const engine::Vector2 held{(offset.x + p0.x) / s.x, (offset.y + p0.y) / s.y};
    area->rect.anchoredPosition = rest_[i] + (held - p0);
    area->rect.scale = {1 / s.x, 1 / s.y};
  }
}
