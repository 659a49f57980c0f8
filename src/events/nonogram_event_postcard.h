#pragma once
// One stage as a postcard: the stage's cover painting under a grid of
// coloured tiles, one per level (ceil(sqrt(n)) columns tiling the painting).
// A solved level's tile vanishes; the last one solved plays its win
// animation once (remembered by "postcard-win-anim-{event},{stage},{level}").
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/template.h"
#include "events/nonogram_event.h"

class NonogramEventPostcardLevel;

namespace engine {
class GridLayout;
class Image;
class Label;
class Node;
}  // namespace engine

class NonogramEventPostcard : public engine::Component {
 public:
  static constexpr std::string_view PAINTING_COUNTER_TEMPLATE = "{0}/{1}";

  engine::Ref<engine::Image> painting;
  engine::Ref<engine::Label> paintingsCounter;
  engine::Template<NonogramEventPostcardLevel> postcardLevelPrefab;
  engine::Ref<engine::GridLayout> gridLayout;
  std::vector<engine::Ref<NonogramEventPostcardLevel>> levelIcons;
  int eventId = 0;
  int stageId = 0;
  // Authoring's extras: the postcard's name, and the mark of a finished postcard.
  engine::Ref<engine::Label> nameText;
  engine::Ref<engine::Node> completedMark;

  void SetEventStage(const NonogramEvent::EventStage& stage, int eventId, int stageId);
  void SetLevels(const std::vector<NonogramEvent::Level>& levels);
  void SetCompletedLevels(int completedLevels);
  void SetCounter(int total, int left);

  static std::string GetPlayedCompletedLevelAnimationPrefString(int eventId, int stageId, int level);
  static bool AlreadyShownWinLevelAnimation(int eventId, int stageId, int level);
};
