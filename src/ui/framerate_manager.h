#pragma once
// Keeps the frame rate at the normal value while the game is in front and at
// the paused value while it is in the background. One per run: the first
// one survives scene loads, later ones remove themselves (the component
// only, their node stays).
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

class FramerateManager : public engine::Component {
 public:
  static FramerateManager* Instance() { return instance.Get(); }

  static void SetNormalFramerate();
  static void SetGamePausedFramerate();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  inline static engine::Ref<FramerateManager> instance;
  engine::EventToken pauseToken_ = 0;
  bool subscribed_ = false;
};
