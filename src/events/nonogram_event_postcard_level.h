#pragma once
// One level's tile on a postcard: a pastel tile with a lock (locked) or a
// play disc (current); solved, it fades away and the painting shows through.
// The level solved last plays a short win animation first, on a layer raised
// above its neighbours.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/texture.h"

namespace engine {
class Animator;
class Canvas;
class FadeGroup;
class Image;
class Node;
}  // namespace engine

enum class NonogramEventPostcardLevelState { Completed = 0, LastCompleted = 1, Current = 2, NewCurrent = 3, Locked = 4 };

class NonogramEventPostcardLevel : public engine::Component {
 public:
  static constexpr int RAISED_SORT_ORDER = 211;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::FadeGroup> group;
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> Icon;
  engine::SpritePtr spriteCurrent;
  engine::SpritePtr spriteLocked;
  engine::TexturePtr levelTexture;
  // Authoring's extras: shown behind the icon of the current tile, and the icon's two tints.
  engine::Ref<engine::Node> currentDisc;
  engine::Color currentTint = engine::Color::White();
  engine::Color lockedTint = engine::Color::White();
  // The tile's random pastel: any hue, saturation and value within these.
  engine::Vector2 saturationRange{0.2f, 0.6f};
  engine::Vector2 valueRange{0.7f, 1.f};

  void SetState(NonogramEventPostcardLevelState state, bool animated);
  NonogramEventPostcardLevelState state() const { return state_; }
  // For state dumps: the state and how much of the tile shows ("Locked, alpha 1").
  std::string DebugText() const override;

 protected:
  void Start() override;

 private:
  void Apply(NonogramEventPostcardLevelState state);
  engine::Routine StateRoutine(NonogramEventPostcardLevelState state);
  engine::RoutineHandle routine_;
  NonogramEventPostcardLevelState state_ = NonogramEventPostcardLevelState::Locked;
};
