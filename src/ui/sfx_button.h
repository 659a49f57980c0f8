#pragma once
// Plays a sound on each click of a button (the button on the same node when
// none is set). Binds itself when created, or at its first frame when the
// button was set afterwards.
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"

class SFXButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  std::string sfxId = "button";

 protected:
  void Awake() override { Bind(); }
  void Start() override { Bind(); }
  void OnDestroy() override;

 private:
  void Bind();
  engine::Event<>::Subscription click_;
};
