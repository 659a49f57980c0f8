/*
 * Awake claims the single instance and subscribes to the application's pause event, Start applies
 * the normal rate, and from then on the pause callback switches between the two static setters.
 * OnDestroy takes the subscription back.
 */
#include "ui/framerate_manager.h"

#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "helpers/singleton.h"

void FramerateManager::SetNormalFramerate() { engine::Application::SetTargetFrameRate(GameSettings::TargetFramerate); }

void FramerateManager::SetGamePausedFramerate() {
  engine::Application::SetTargetFrameRate(GameSettings::TargetFrameratePaused);
}

void FramerateManager::Awake() {
  if (!ClaimSceneInstance(instance, this)) {
    engine::Component::Destroy(this);
    return;
  }
  // Only a top-level node can move to the persistent root; a nested one keeps its place.
  if (node() && node()->parent() == engine::SceneManager::SceneRoot()) engine::Node::DontDestroyOnLoad(node());
  pauseToken_ = engine::Application::onApplicationPause().Add([](bool paused) {
    if (paused) {
      SetGamePausedFramerate();
    } else {
      SetNormalFramerate();
    }
  });
  subscribed_ = true;
}

void FramerateManager::Start() {
  // A duplicate that lost the claim in Awake sets no rate here.
  if (instance.Get() == this) SetNormalFramerate();
}

void FramerateManager::OnDestroy() {
  // A duplicate left Awake before subscribing, so it has no token to remove.
  if (subscribed_) engine::Application::onApplicationPause().Remove(pauseToken_);
  subscribed_ = false;
}
