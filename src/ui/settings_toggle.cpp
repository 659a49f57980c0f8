/*
 * Carries one boolean both ways between a toggle and the GameSettings switch chosen by `type`.
 * Bind attaches the listener, OnEnable pushes the stored value into the toggle, and changes of the
 * toggle come back through OnToggleChanged.
 */
#include "ui/settings_toggle.h"

#include <string>

#include "economy/game_settings.h"
#include "engine/node.h"
#include "helpers/game_debug.h"

std::string_view SettingsToggle::TypeName(Type type) {
  switch (type) {
    case Type::Sounds: return "Sounds";
    case Type::Haptics: return "Haptics";
    case Type::Notification: return "Notification";
    case Type::SocialPlatforms: return "SocialPlatforms";
  }
  // Reached only by a number cast to Type that matches no enumerator.
  return "Unknown";
}

bool SettingsToggle::CurrentValue(Type type) {
  switch (type) {
    case Type::Sounds: return GameSettings::SoundsOn();
    case Type::Haptics: return GameSettings::HapticsOn();
    case Type::Notification: return GameSettings::NotificationsOn();
    case Type::SocialPlatforms: return GameSettings::SocialPlatformsOn();
  }
  return false;
}

// A filled bound_ means the listener is attached, so repeated calls add nothing. A toggle still
// missing at Awake is looked for again on each enable.
void SettingsToggle::Bind() {
  if (bound_) return;
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  if (!toggle) return;
  bound_ = toggle;
  token_ = bound_->onValueChanged.Add([this](bool value) { OnToggleChanged(value); });
}

void SettingsToggle::OnEnable() {
  Bind();
  // Through the notifying setter, so the toggle's drawing follows.
  if (auto* t = bound_.Get()) t->SetIsOn(CurrentValue(type));
}

void SettingsToggle::OnDestroy() {
  // The listener captures a raw `this`, so it must be detached before this component goes, as the
  // toggle may outlive it.
  if (auto* t = bound_.Get()) t->onValueChanged.Remove(token_);
  bound_.Reset();
}

void SettingsToggle::OnToggleChanged(bool value) {
  GameDebug::Log(std::string(TypeName(type)) + " set : " + (value ? "enabled" : "disabled"), this);
  switch (type) {
    case Type::Sounds: GameSettings::SetSoundsOn(value); break;
    case Type::Haptics: GameSettings::SetHapticsOn(value); break;
    case Type::Notification: GameSettings::SetNotificationsOn(value); break;
    case Type::SocialPlatforms: GameSettings::SetSocialPlatformsOn(value); break;
  }
}
