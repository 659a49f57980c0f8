#pragma once
// Binds a toggle of the settings screen to one of the player's switches in
// GameSettings. When enabled it shows the switch's current value; each change
// of the toggle is logged ("Sounds set : enabled") and written to the switch,
// which applies and stores it (for sounds, the master volume).
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/toggle.h"

class SettingsToggle : public engine::Component {
 public:
  enum class Type : int32_t { Sounds = 0, Haptics = 1, Notification = 2, SocialPlatforms = 3 };

  SettingsToggle() = default;
  explicit SettingsToggle(Type type) : type(type) {}

  // The toggle on the same node when left empty.
  engine::Ref<engine::Toggle> toggle;
  Type type = Type::Sounds;

  static bool CurrentValue(Type type);
  static std::string_view TypeName(Type type);

 protected:
  void Awake() override { Bind(); }
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Bind();
  void OnToggleChanged(bool value);
  engine::Ref<engine::Toggle> bound_;
  engine::EventToken token_ = 0;
};
