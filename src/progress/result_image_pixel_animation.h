#pragma once
// Gives an ordinary picture widget the cell fade of the win reveal (flash
// white, then settle on its own colour) every time it is shown.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Graphic;
}

class ResultImagePixelAnimation : public engine::Component {
 public:
  // Taken from the same node when left empty.
  engine::Ref<engine::Graphic> widget;
  float animationTime = 0.4f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Fade();

  engine::RoutineHandle fade_;
  engine::Color target_;
  bool fading_ = false;
};
