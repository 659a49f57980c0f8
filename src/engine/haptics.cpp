/*
 * Sends each haptic call to one process-wide backend, which logs pulses until another is
 * installed.
 */
#include "engine/haptics.h"

#include <string>

#include "engine/log.h"

namespace engine {

namespace {
// Built on first use, so a call during static initialisation still finds a backend. The reference
// is to the owning pointer itself, which lets SetBackend replace it.
std::unique_ptr<HapticsBackend>& Slot() {
  static std::unique_ptr<HapticsBackend> backend = std::make_unique<DesktopHapticsBackend>();
  return backend;
}

// A cast can put any int in the enum, so the number is tested: 7 passes, 8 and -1 become None. A
// kind added after HeavyImpact needs this bound moved.
HapticPulse Checked(HapticPulse pulse) {
  int v = static_cast<int>(pulse);
  return (v < 0 || v > static_cast<int>(HapticPulse::HeavyImpact)) ? HapticPulse::None : pulse;
}
}  // namespace

std::string_view HapticPulseName(HapticPulse pulse) {
  switch (Checked(pulse)) {
    case HapticPulse::None: return "None";
    case HapticPulse::Selection: return "Selection";
    case HapticPulse::Success: return "Success";
    case HapticPulse::Warning: return "Warning";
    case HapticPulse::Failure: return "Failure";
    case HapticPulse::LightImpact: return "LightImpact";
    case HapticPulse::MediumImpact: return "MediumImpact";
    case HapticPulse::HeavyImpact: return "HeavyImpact";
  }
  return "None";
}

void DesktopHapticsBackend::Pulse(HapticPulse pulse, bool fallBackToVibration) {
  // One line per tap: a debug line, which a release build does not write.
  Log::Debug("Haptic pulse: " + std::string(HapticPulseName(pulse)) +
            (fallBackToVibration ? "" : " (no vibration fall-back)"));
}

// Stored unchecked; Pulse above does not read them.
void DesktopHapticsBackend::SetImpactAmplitudes(int light, int medium, int heavy) {
  lightAmplitude = light;
  mediumAmplitude = medium;
  heavyAmplitude = heavy;
}

HapticsBackend& Haptics::Backend() { return *Slot(); }

// The old backend is destroyed here, so references from Backend() must not outlive this call.
// Amplitudes are not carried over.
void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<DesktopHapticsBackend>();
}

void Haptics::Pulse(HapticPulse pulse, bool fallBackToVibration) {
  Slot()->Pulse(Checked(pulse), fallBackToVibration);
}

void Haptics::SetImpactAmplitudes(int light, int medium, int heavy) {
  Slot()->SetImpactAmplitudes(light, medium, heavy);
}

}  // namespace engine
