#include "ui/close_button_popup_screen.h"

#include "engine/node.h"

void CloseButtonPopupScreen::BindCloseButton() {
  if (bound_ || !closeButton) return;
  bound_ = closeButton;
  token_ = bound_->onClick.Add([this] { Close(); });
}

void CloseButtonPopupScreen::OnDestroy() {
  if (auto* b = bound_.Get()) b->onClick.Remove(token_);
  bound_.Reset();
}
