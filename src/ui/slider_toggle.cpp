/*
 * Turns a press and its release into an on/off value. OnPointerDown records the pointer and where
 * it started, and Update polls for that pointer's release and picks the value. SetIsOn stores the
 * value before raising both events, so handlers already read the new state.
 */
#include "ui/slider_toggle.h"

#include <cmath>

#include "engine/input/pointer_input.h"
#include "engine/node.h"

void SliderToggle::SetIsOn(bool value) {
  _isOn = value;
  OnValueChanged.Raise(value);
  OnValueChangedEvent.Raise(value);
}

void SliderToggle::SetIsInteractable(bool value) {
  _isInteractable = value;
  if (!value) inputDown = false;
  OnSetInteractable.Raise(value);
}

void SliderToggle::OnValidate() {
  OnValueChanged.Raise(_isOn);
  OnSetInteractable.Raise(_isInteractable);
}

void SliderToggle::OnPointerDown(const engine::PointerEventData& e) {
  if (!_isInteractable) return;
  inputDown = true;
  button = e.pointerId;
  initialPosition = e.position;
}

std::string SliderToggle::DebugText() const {
  return std::string(_isOn ? "on" : "off") + (_isInteractable ? "" : ", not interactable");
}

void SliderToggle::Update() {
  if (!inputDown || !engine::PointerInput::PointerUpThisFrame(button)) return;
  inputDown = false;
  const bool horizontal = direction == Direction::Horizontal;
  const engine::Vector2 movement = engine::PointerInput::PointerPosition(button) - initialPosition;
  const float m = horizontal ? movement.x : movement.y;
  bool value;
  if (Has(mode, Mode::Slider) && std::fabs(m) > SLIDE_THRESHOLD) {
    // With the defaults, a slide from x 300 to 270 gives m = -30, past the threshold, so the
    // switch goes on; 300 to 285 falls through to the half that was pressed.
    value = invertDirection ? m > 0 : m < 0;
  } else if (Has(mode, Mode::Button)) {
    // Both are screen positions: the switch sits on a screen-space canvas.
    const engine::Vector2 fromCentre = initialPosition - node()->WorldPosition();
    const float d = horizontal ? fromCentre.x : fromCentre.y;
    value = invertDirection ? d > 0 : d < 0;
  } else if (Has(mode, Mode::SingleButton)) {
    value = !_isOn;
  } else {
    // A slider-only switch keeps its value when the slide was too short.
    return;
  }
  SetIsOn(value);
}
