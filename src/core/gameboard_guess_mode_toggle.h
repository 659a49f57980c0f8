#pragma once
// The square/cross switch: on means square mode. It sets the board's marking
// mode, yields to the hint switch (unresponsive while a hint is on; a press
// on it then ends the hint), and returns to square mode when disabled.
#include <functional>

#include "engine/event.h"
#include "engine/object.h"
#include "helpers/game_types.h"
#include "ui/slider_toggle.h"

class HintButton;

namespace engine {
class Toggle;
}

class GameboardGuessModeToggle : public SliderToggle {
 public:
  // Set while authoring; may be absent.
  engine::Ref<HintButton> hintButton;
  // Set while the switch changes its own value, so its change handler ignores it.
  bool calledByEvent = false;
  bool resetOnDisable = true;

  void OnChangeValue(bool isOn);
  // Shows the mode without side effects.
  void OnReceiveUpdate(SquareFill mode);
  void UpdateWithHintActive(bool active);
  void OnPointerDown(const engine::PointerEventData& e) override;
  void GetControllFromHintButton();
  void SetInitialState();
  void CallAsEvent(const std::function<void()>& action);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Toggle* HintToggle() const;

  engine::EventToken valueToken_ = 0;
  engine::Ref<engine::Toggle> hintToggle_;
  engine::EventToken hintToken_ = 0;
};
