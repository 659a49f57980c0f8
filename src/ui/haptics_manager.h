#pragma once
// Every haptic pulse of the game goes through here, so the player's haptics
// switch silences all of them in one place.
#include <cstdint>

class HapticsManager {
 public:
  // Shared by everything that sends a pulse; stored in the sound list by name.
  enum class Mode : int32_t {
    None = 0,
    Selection = 1,
    Success = 2,
    Warning = 3,
    Failure = 4,
    LightImpact = 5,
    MediumImpact = 6,
    HeavyImpact = 7,
  };

  // One pulse of the same kind, falling back to a plain vibration on devices
  // without haptics. Nothing at all while haptics are switched off; None and
  // values outside the list send the library's "none" pulse.
  static void Vibrate(Mode mode);
};
