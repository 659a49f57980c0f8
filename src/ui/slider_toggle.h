#pragma once
// An on/off switch the player can slide or tap. It decides when the finger
// lifts (anywhere on the screen): by the slide's direction when the pointer
// moved more than SLIDE_THRESHOLD along the axis, else by which half of the
// switch was pressed, else (single-button mode) by flipping. A slide or a
// press towards negative x (or y) means on, unless invertDirection is set.
// Needs a graphic on its node (or below) to receive the press.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/pointer_events.h"

class SliderToggle : public engine::Component, public engine::IPointerDownHandler {
 public:
  enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };
  // A bit set.
  enum class Mode : int32_t { Slider = 1, Button = 2, Both = 3, SingleButton = 4 };

  // Screen pixels a slide must exceed to count as one.
  static constexpr float SLIDE_THRESHOLD = 20;

  Direction direction = Direction::Horizontal;
  Mode mode = Mode::Both;
  bool invertDirection = false;
  // A press is in progress, by this pointer, from this screen position.
  bool inputDown = false;
  int button = 0;
  engine::Vector2 initialPosition;

  // Raised on every write of isOn, also when it did not change.
  engine::Event<bool> OnValueChanged;
  engine::Event<bool> OnSetInteractable;
  // Raised after OnValueChanged; for handlers bound while authoring.
  engine::Event<bool> OnValueChangedEvent;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value);
  bool isInteractable() const { return _isInteractable; }
  // false also drops a press in progress.
  void SetIsInteractable(bool value);

  // After authoring changed the values: lets the drawing follow.
  void OnValidate();

  void OnPointerDown(const engine::PointerEventData& e) override;
  // "on" or "off", for state dumps.
  std::string DebugText() const override;

  static bool Has(Mode set, Mode bit) { return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) != 0; }

 protected:
  void Update() override;
  void OnDisable() override { inputDown = false; }

 private:
  bool _isOn = true;
  bool _isInteractable = true;
};
