/*
 * Connects a button's clicks to SFX::Play; sfxId is read at click time, so later changes count.
 */
#include "ui/sfx_button.h"

#include "engine/node.h"

#include "ui/sfx.h"

void SFXButton::Bind() {
  if (click_.Active()) return;
  if (!button) button = GetComponent<engine::Button>();
  if (!button) return;
  click_ = button->onClick.Subscribe([this] { SFX::Play(sfxId); });
}

void SFXButton::OnDestroy() { click_.Reset(); }
