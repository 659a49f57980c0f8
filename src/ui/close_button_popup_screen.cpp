/*
 * Subscribes Close to the button once, however often binding is tried before destruction.
 */
#include "ui/close_button_popup_screen.h"

#include "engine/node.h"

void CloseButtonPopupScreen::BindCloseButton() {
  if (click_.Active() || !closeButton) return;
  click_ = closeButton->onClick.Subscribe([this] { Close(); });
}

void CloseButtonPopupScreen::OnDestroy() { click_.Reset(); }
