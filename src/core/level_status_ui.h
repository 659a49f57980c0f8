#pragma once
// The in-game screen's facts about the level: the difficulty chip (with its
// one to three dots) and, for a main-mode level, the 2 × 2 map of the
// painting's sections (solved ones filled, the current one outlined) with
// "Section n of 4". Refreshed whenever a level starts.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Graphic;
class Label;
class Node;
}  // namespace engine

class LevelStatusUI : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<engine::Label> difficultyText;
  std::vector<engine::Ref<engine::Graphic>> difficultyDots;  // three
  engine::Ref<engine::Node> difficultyChip;
  engine::Ref<engine::Node> sectionMap;
  // Tiles in section order: lower left, upper left, upper right, lower right.
  std::vector<engine::Ref<engine::Graphic>> sectionTiles;
  std::vector<engine::Ref<engine::Graphic>> sectionOutlines;
  engine::Ref<engine::Label> sectionText;
  engine::Color dotOn, dotOff, tileSolved, tileOpen;
  // "$" is the section's number.
  std::string sectionFormat = "Section $ of 4";

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

 private:
  engine::EventToken token_ = 0;
};
