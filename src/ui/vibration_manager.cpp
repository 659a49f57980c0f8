/*
 * Keeps one process-wide haptics flag, backed by the key-value store, and gates the impact pulses
 * on it. Initialize must run first for a stored "off" to count, since the flag starts as true.
 * Each pulse method checks the flag itself, so direct calls obey the switch just as Vibrate does.
 */
#include "ui/vibration_manager.h"

#include "engine/haptics.h"
#include "engine/key_value_store.h"

void VibrationManager::Initialize() {
  auto& store = engine::KeyValueStore::Current();
  // A stored number other than 1, such as 0 or 2, reads as off.
  enabled = !store.HasKey(SAVECODE) || store.GetInt(SAVECODE) == 1;
  engine::Haptics::SetImpactAmplitudes(LIGHT_IMPACT, MEDIUM_IMPACT, HEAVY_IMPACT);
}

void VibrationManager::SetVibrationEnabled(bool value) {
  enabled = value;
  engine::KeyValueStore::Current().SetInt(SAVECODE, value ? 1 : 0);
}

void VibrationManager::Vibrate(VibrationType type) {
  switch (type) {
    case VibrationType::Medium: VibrateMedium(); break;
    case VibrationType::Light: VibrateLight(); break;
    default: VibrateHeavy(); break;
  }
}

// These pulses never fall back to a plain buzz: a light tick that turns
// into a full vibration would feel wrong.
void VibrationManager::VibrateLight() {
  if (enabled) engine::Haptics::Pulse(engine::HapticPulse::LightImpact, false);
}

void VibrationManager::VibrateMedium() {
  if (enabled) engine::Haptics::Pulse(engine::HapticPulse::MediumImpact, false);
}

void VibrationManager::VibrateHeavy() {
  if (enabled) engine::Haptics::Pulse(engine::HapticPulse::HeavyImpact, false);
}
