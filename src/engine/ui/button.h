#pragma once
// A pressable control: onClick is raised when a press and its release both
// land on the button while it is interactable.
#include "engine/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // As a click, for code and tests: nothing when not interactable.
  void Press();
};

}  // namespace engine
