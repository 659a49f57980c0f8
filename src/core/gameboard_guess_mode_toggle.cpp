/*
 * Keeps the square/cross switch in step with GameBoard::squareFillActiveMode and with the hint
 * toggle. A player's change reaches OnChangeValue, which writes the mode and plays a sound;
 * OnReceiveUpdate and SetInitialState change the switch inside CallAsEvent, so that handler skips
 * them. Awake subscribes to both value events, and OnDestroy removes the same tokens.
 */
#include "core/gameboard_guess_mode_toggle.h"

#include "core/game_board.h"
#include "core/hint_button.h"
#include "engine/ui/toggle.h"
#include "ui/sfx.h"

void GameboardGuessModeToggle::Awake() {
  SliderToggle::Awake();
  valueToken_ = OnValueChanged.Add([this](bool isOn) { OnChangeValue(isOn); });
  OnReceiveUpdate(GameBoard::squareFillActiveMode);
  if (engine::Toggle* hint = HintToggle()) {
    hintToggle_ = hint;
    hintToken_ = hint->onValueChanged.Add([this](bool active) { UpdateWithHintActive(active); });
  }
}

void GameboardGuessModeToggle::OnDestroy() {
  OnValueChanged.Remove(valueToken_);
  // Removed from the toggle that Awake subscribed to, even if the button holds another one by now.
  if (engine::Toggle* hint = hintToggle_.Get()) hint->onValueChanged.Remove(hintToken_);
  SliderToggle::OnDestroy();
}

engine::Toggle* GameboardGuessModeToggle::HintToggle() const {
  HintButton* button = hintButton.Get();
  return button ? button->toggle.Get() : nullptr;
}

void GameboardGuessModeToggle::CallAsEvent(const std::function<void()>& action) {
  calledByEvent = true;
  action();
  calledByEvent = false;
}

void GameboardGuessModeToggle::OnReceiveUpdate(SquareFill mode) {
  CallAsEvent([&] { SetIsOn(mode == SquareFill::Square); });
}

void GameboardGuessModeToggle::OnChangeValue(bool isOn) {
  if (calledByEvent) return;
  GameBoard::squareFillActiveMode = isOn ? SquareFill::Square : SquareFill::Cross;
  SFX::Play("switch-square-cross-button");
}

void GameboardGuessModeToggle::UpdateWithHintActive(bool active) { SetIsInteractable(!active); }

void GameboardGuessModeToggle::OnPointerDown(const engine::PointerEventData& e) {
  SliderToggle::OnPointerDown(e);
  GetControllFromHintButton();
}

void GameboardGuessModeToggle::GetControllFromHintButton() {
  engine::Toggle* hint = HintToggle();
  // Acts only while a hint has the switch locked, so a press on an unlocked switch never ends a
  // hint.
  if (isInteractable() || !hint || !hint->isOn()) return;
  SetIsInteractable(true);
  hint->SetIsOn(false);
}

void GameboardGuessModeToggle::OnDisable() {
  SliderToggle::OnDisable();
  if (resetOnDisable) SetInitialState();
}

void GameboardGuessModeToggle::SetInitialState() {
  CallAsEvent([&] {
    GetControllFromHintButton();
    // Written directly, because OnChangeValue ignores the SetIsOn call below.
    GameBoard::squareFillActiveMode = SquareFill::Square;
    SetIsOn(true);
  });
}
