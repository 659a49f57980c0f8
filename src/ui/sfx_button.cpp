#include "ui/sfx_button.h"

#include "engine/node.h"

#include "ui/sfx.h"

void SFXButton::Bind() {
  if (bound_) return;
  if (!button) button = GetComponent<engine::Button>();
  if (!button) return;
  bound_ = button;
  token_ = bound_->onClick.Add([this] { SFX::Play(sfxId); });
}

void SFXButton::OnDestroy() {
  if (auto* b = bound_.Get()) b->onClick.Remove(token_);
  bound_.Reset();
}
