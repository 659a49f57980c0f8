#pragma once
// Starts the services when a scene holding it starts without the intro (the
// intro's own start then does nothing), survives scene loads, and reports the
// time spent in the scene each time the game goes to the background.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

class SDKObject : public engine::Component {
 public:
  static SDKObject* Instance() { return instance_.Get(); }

 protected:
  void Start() override;

 private:
  static inline engine::Ref<SDKObject> instance_;
  engine::Event<bool>::Subscription pause_;
};
