/*
 * Subscribes to a toggle once, from Awake or, when none was found then, from Start, and plays a
 * sound per change.
 */
#include "ui/sfx_player_helper_toggle.h"

#include "engine/node.h"

#include "ui/sfx.h"

void SFXPlayerHelperToggle::Bind() {
  if (valueChanged_.Active()) return;
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  if (!toggle) return;
  valueChanged_ = toggle->onValueChanged.Subscribe([this](bool isOn) { SFX::Play(isOn ? on : off); });
}

void SFXPlayerHelperToggle::OnDestroy() { valueChanged_.Reset(); }
