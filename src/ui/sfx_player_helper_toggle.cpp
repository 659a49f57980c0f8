#include "ui/sfx_player_helper_toggle.h"

#include "engine/node.h"

#include "ui/sfx.h"

void SFXPlayerHelperToggle::Bind() {
  if (bound_) return;
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  if (!toggle) return;
  bound_ = toggle;
  token_ = bound_->onValueChanged.Add([this](bool isOn) { SFX::Play(isOn ? on : off); });
}

void SFXPlayerHelperToggle::OnDestroy() {
  if (auto* t = bound_.Get()) t->onValueChanged.Remove(token_);
  bound_.Reset();
}
