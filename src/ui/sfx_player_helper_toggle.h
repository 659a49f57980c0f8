#pragma once
// Plays one sound when a toggle turns on and another when it turns off (the
// toggle on the same node when none is set).
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/toggle.h"

class SFXPlayerHelperToggle : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;
  std::string on = "toggle-on";
  std::string off = "toggle-off";

 protected:
  void Awake() override { Bind(); }
  void Start() override { Bind(); }
  void OnDestroy() override;

 private:
  void Bind();
  engine::Event<bool>::Subscription valueChanged_;
};
