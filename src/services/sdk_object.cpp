#include "services/sdk_object.h"

#include "engine/application.h"
#include "engine/node.h"
#include "services/analytics_manager.h"
#include "services/sdk_initializer.h"

void SDKObject::Start() {
  // One per process: a scene built again brings a second one.
  if (instance_ && instance_.Get() != this) {
    engine::Node::Destroy(node());
    return;
  }
  instance_ = this;
  SDKInitializer::Initialize();
  node()->SetParent(nullptr);
  engine::Node::DontDestroyOnLoad(node());
  pause_ = engine::Application::onApplicationPause().Subscribe([](bool paused) {
    if (paused) AnalyticsManager::LogSessionTime();
  });
}
