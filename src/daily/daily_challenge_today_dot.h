#pragma once
// The red dot on the menu's daily-challenge button: shown while today's
// puzzle has no star yet. Looked at whenever the button comes into view.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
}

class DailyChallengeTodayDot : public engine::Component {
 public:
  engine::Ref<engine::Node> dot;

  static bool TodaysPuzzleOpen();
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};
