#pragma once
// Stored key of the haptics switch, for VibrationManager to use.
#include <string_view>

struct VibrationManagerKeys {
  // Integer: 1, or absent, while haptics are enabled.
  static constexpr std::string_view SAVECODE = "vibration_active";
};
