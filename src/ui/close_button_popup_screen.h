#pragma once
// A popup with a close button: a click on it closes the popup. The button is
// bound when the popup is created, or at its first frame when it was set
// afterwards.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "ui/popup_screen.h"

class CloseButtonPopupScreen : public PopupScreen {
 public:
  using PopupScreen::PopupScreen;

  engine::Ref<engine::Button> closeButton;

 protected:
  void Awake() override { BindCloseButton(); }
  void Start() override { BindCloseButton(); }
  void OnDestroy() override;

 private:
  void BindCloseButton();
  engine::Event<>::Subscription click_;
};
