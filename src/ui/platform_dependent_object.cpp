/*
 * Awake turns the running platform into one bit, tests it against the allowed set and lets Behave
 * remove the node when that test or the development-build condition fails.
 */
#include "ui/platform_dependent_object.h"

#include "engine/application.h"
#include "engine/node.h"

PlatformDependentObject::Platform PlatformDependentObject::GetCurrentPlatform() {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android: return Platform::Android;
    case engine::RuntimePlatform::IPhone: return Platform::iOS;
    default: return Platform::Editor;
  }
}

bool PlatformDependentObject::CheckPlatform(Platform platform) const {
  // With Mobile allowed (6), Android gives 2 & 6 = 2 and passes, while Editor gives 1 & 6 = 0 and
  // fails.
  return (platform & allowedPlatforms) != Platform::None;
}

void PlatformDependentObject::Behave() {
  if (!node()) return;
  if (behaviour == Behaviour::Destroy) {
    engine::Node::Destroy(node());
  } else {
    node()->SetActive(false);
  }
}

void PlatformDependentObject::Awake() {
  if (!AllowedInThePlatform() || (onlyOnDebugBuilds && !engine::Application::isDevelopmentBuild())) Behave();
}
