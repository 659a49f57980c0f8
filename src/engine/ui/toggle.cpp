/*
 * Keeps a toggle's state, its checkmark and its group in step. Clicks and both setters go through
 * Toggle::Set, which tells the group, and the group switches the others off by calling back into
 * their SetIsOn. The group holds plain pointers, so a toggle registers when enabled and
 * unregisters when disabled.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = g;
  if (g && isActiveAndEnabled()) {
    g->Register(this);
    // A toggle that joins while on wins: the group's other toggles go off.
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.Get();
  // The last toggle on in a strict group stays on.
  if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff && g->ActiveToggle() == this) return;
  // Stored before the group and the listeners are told, so a nested call with the same value ends
  // at the first check.
  isOn_ = on;
  ShowGraphic();
  // The others raise their own events in here, before this toggle's event and even when notify is
  // false.
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this);
  if (notify) onValueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::Update() {
  Selectable::Update();
  // The checkmark may be assigned after the toggle was made.
  if (Graphic* g = graphic.Get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
  Selectable::OnDisable();
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  bool old = allowSwitchOff;
  // Lifts the strict rule, under which Set would refuse to switch off the last toggle that is on.
  allowSwitchOff = true;
  // Each SetIsOn raises an event whose listeners may register or unregister toggles, so the loop
  // walks a copy.
  auto copy = toggles_;
  for (Toggle* t : copy) t->SetIsOn(false);
  allowSwitchOff = old;
}

void ToggleGroup::Register(Toggle* t) {
  for (Toggle* x : toggles_)
    if (x == t) return;
  toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  auto copy = toggles_;
  bool old = allowSwitchOff;
  allowSwitchOff = true;  // let the others go off
  for (Toggle* t : copy)
    if (t != on) t->SetIsOn(false);
  allowSwitchOff = old;
}

void ToggleGroup::OnDestroy() { toggles_.clear(); }

}  // namespace engine
