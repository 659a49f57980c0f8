#pragma once
// The older vibration facility with its own stored switch. The game's own
// pulses go through HapticsManager; this switch does not affect those.
#include <cstdint>
#include <string_view>

#include "ui/ui_keys.h"

class VibrationManager {
 public:
  enum class VibrationType : int32_t { Light = 0, Medium = 1, Heavy = 2 };

  static constexpr std::string_view SAVECODE = VibrationManagerKeys::SAVECODE;
  static constexpr int LIGHT_IMPACT = 7;
  static constexpr int MEDIUM_IMPACT = 10;
  static constexpr int HEAVY_IMPACT = 15;

  // Reads the stored switch (absent counts as on) and sets the impact strengths.
  static void Initialize();
  static bool VibrationEnabled() { return enabled; }
  // Stores 1 or 0 at once.
  static void SetVibrationEnabled(bool value);

  // Medium and Light as named; anything else is heavy.
  static void Vibrate(VibrationType type);
  static void VibrateLight();
  static void VibrateMedium();
  static void VibrateHeavy();

 private:
  inline static bool enabled = true;
};
