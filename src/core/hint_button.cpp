/*
 * Shows the number of hints on a toggle and passes the toggle's state to LevelManager. Count
 * updates arrive through SetCounter, which picks the mode; toggle changes arrive through
 * OnChangeValue, whether from a press or from code. Game subscriptions last from OnEnable to
 * OnDisable, while the toggle's own lasts until OnDestroy.
 */
#include "core/hint_button.h"

#include <string>

#include "core/level_manager.h"
#include "economy/game_settings.h"
#include "engine/ui/animator.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "ui/popup_screen.h"
#include "ui/sfx.h"

void HintButton::Awake() { Bind(); }

void HintButton::Bind() {
  // OnEnable calls this again each time, so a second handler on the toggle must be avoided.
  if (boundToggle_) return;
  if (engine::Toggle* t = toggle.Get()) {
    boundToggle_ = t;
    toggleToken_ = t->onValueChanged.Add([this](bool isOn) { OnChangeValue(isOn); });
  }
}

void HintButton::OnDestroy() {
  if (engine::Toggle* t = boundToggle_.Get()) t->onValueChanged.Remove(toggleToken_);
}

void HintButton::OnEnable() {
  Bind();  // a toggle given after creation
  hintsToken_ = GameSettings::onUpdateHints.Add([this](int value) { SetCounter(value); });
  // Runs before ShowHintMode, which does nothing in PurchaseMode and so needs the mode settled
  // first.
  SetCounter(GameSettings::Hints());
  startToken_ = LevelManager::onStartGame.Add([this] { ShowHintMode(); });
  ShowHintMode();
}

void HintButton::ShowHintMode() {
  engine::Toggle* t = toggle.Get();
  if (!t || mode == Mode::PurchaseMode || t->isOn() == LevelManager::IsHintsEnabled()) return;
  // Told to the listeners (the mode switch yields to an active hint), without the press's sound.
  showingMode_ = true;
  t->SetIsOn(LevelManager::IsHintsEnabled());
  showingMode_ = false;
}

void HintButton::OnDisable() {
  GameSettings::onUpdateHints.Remove(hintsToken_);
  hintsToken_ = 0;
  LevelManager::onStartGame.Remove(startToken_);
  startToken_ = 0;
}

void HintButton::Trigger(const char* name) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void HintButton::SetCounter(int value) {
  engine::Label* counter = counterText.Get();
  engine::Toggle* t = toggle.Get();
  if (counter) counter->text = std::to_string(value);
  if (value != 0) {
    // A count going from 3 to 2 stops here, so a toggle that is on does not get the "Off" trigger.
    if (t && t->interactable && mode == Mode::HintMode) return;
    mode = Mode::HintMode;
    Trigger("Off");
    if (t) t->interactable = true;
    return;
  }
  Trigger("Disabled");
  // Set before SetIsOn(false), so that OnChangeValue fires "Disabled" and not "Off".
  mode = Mode::PurchaseMode;
  if (t) {
    t->interactable = false;
    t->SetIsOn(false);  // reaches OnChangeValue(false) when it was on
  }
  // assign(count, char): g++ 12 warns falsely (-Wrestrict) on assigning a one-character literal.
  if (counter) counter->text.assign(1, '+');
}

void HintButton::OnChangeValue(bool isOn) {
  Trigger(mode == Mode::PurchaseMode ? "Disabled" : isOn ? "On" : "Off");
  LevelManager::SetIsHintsEnabled(isOn);
  if (!showingMode_) SFX::Play("hint-button");
}

void HintButton::OnPointerClick(const engine::PointerEventData& /*e*/) {
  if (mode != Mode::PurchaseMode) return;
  if (!purchasePopup) return;
  PopupScreen::Instantiate(purchasePopup);
}
