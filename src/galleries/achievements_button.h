#pragma once
// A button that opens the achievements service's screen; the developer's
// button that unlocks one achievement per press, in a fixed cycle.
#include <array>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace engine {
class Button;
}

class AchievementsButton : public engine::Component {
 public:
  // The button on the same node when left empty.
  engine::Ref<engine::Button> button;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> bound_;
  engine::EventToken token_ = 0;
};

// Only development builds create it (the settings screen's author checks).
class AchievementsTestButton : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 21> ORDER = {
      "PaintingsCompleted100", "DailyStars10",       "SectionsSolved25",    "FlawlessSections10", "TrophiesWon5",
      "DailyStars50",          "DailyStars5",        "PaintingsCompleted10", "PaintingsCompleted5", "SectionsSolved250",
      "TrophiesWon10",         "SectionsSolved125",  "DailyStars25",        "PaintingsCompleted50", "FlawlessSections50",
      "SectionsSolved450",     "PaintingsCompleted25", "FlawlessSections25", "TrophiesWon1",        "SectionsSolved50",
      "SectionsSolved10"};

  engine::Ref<engine::Button> button;
  int calls = 0;

  void Call();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> bound_;
  engine::EventToken token_ = 0;
};
