#pragma once
// Removes or hides its node on platforms (or in builds) where it does not
// belong: a debug panel on release builds, a phone-only button on the
// desktop. The check runs once, when the component is created, so give the
// settings to the constructor (or add it to an inactive node and set them
// before activating it).
#include <cstdint>

#include "engine/component.h"

class PlatformDependentObject : public engine::Component {
 public:
  // A bit set.
  enum class Platform : int32_t { None = 0, Editor = 1, Android = 2, iOS = 4, Mobile = 6 };
  enum class Behaviour : int32_t { Disable = 0, Destroy = 1 };

  PlatformDependentObject() = default;
  PlatformDependentObject(Platform allowedPlatforms, Behaviour behaviour, bool onlyOnDebugBuilds = false)
      : allowedPlatforms(allowedPlatforms), behaviour(behaviour), onlyOnDebugBuilds(onlyOnDebugBuilds) {}

  Platform allowedPlatforms = Platform::Mobile;
  Behaviour behaviour = Behaviour::Disable;
  // Set: the node also goes in builds that are not development builds.
  bool onlyOnDebugBuilds = false;

  // Android or iOS on a phone; Editor everywhere else (desktop, headless runs).
  static Platform GetCurrentPlatform();
  // Whether `platform` shares a bit with allowedPlatforms.
  bool CheckPlatform(Platform platform) const;
  bool AllowedInThePlatform() const { return CheckPlatform(GetCurrentPlatform()); }
  // Destroy: destroys the node; otherwise deactivates it.
  void Behave();

 protected:
  void Awake() override;
};

constexpr PlatformDependentObject::Platform operator|(PlatformDependentObject::Platform a,
                                                      PlatformDependentObject::Platform b) {
  return static_cast<PlatformDependentObject::Platform>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr PlatformDependentObject::Platform operator&(PlatformDependentObject::Platform a,
                                                      PlatformDependentObject::Platform b) {
  return static_cast<PlatformDependentObject::Platform>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
