#include "ui/haptics_manager.h"

#include "economy/game_settings.h"
#include "engine/haptics.h"

void HapticsManager::Vibrate(Mode mode) {
  if (!GameSettings::HapticsOn()) return;
  const int value = static_cast<int>(mode);
  const bool known = value >= static_cast<int>(Mode::Selection) && value <= static_cast<int>(Mode::HeavyImpact);
  // The engine's pulse kinds carry the same numbers as the modes.
  const auto pulse = known ? static_cast<engine::HapticPulse>(value) : engine::HapticPulse::None;
  engine::Haptics::Pulse(pulse, /*fallBackToVibration=*/true);
}
