#pragma once
// Haptic pulses. The game asks for a pulse by kind; a backend turns it into
// the platform's vibration. The desktop backend only logs the kind; a phone
// build installs its own backend with SetBackend.
#include <memory>
#include <string_view>

namespace engine {

enum class HapticPulse {
  None = 0,
  Selection = 1,
  Success = 2,
  Warning = 3,
  Failure = 4,
  LightImpact = 5,
  MediumImpact = 6,
  HeavyImpact = 7,
};

// "None", "Selection", ... ; values outside the enumeration read as "None".
std::string_view HapticPulseName(HapticPulse pulse);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // One pulse. With fallBackToVibration, a device without haptics gives a
  // plain vibration instead of nothing.
  virtual void Pulse(HapticPulse pulse, bool fallBackToVibration) = 0;
  // Strength of the three impact pulses, in the backend's own units.
  virtual void SetImpactAmplitudes(int light, int medium, int heavy) = 0;
};

// Logs "Haptic pulse: <kind>" for each pulse, as a debug line.
class DesktopHapticsBackend final : public HapticsBackend {
 public:
  void Pulse(HapticPulse pulse, bool fallBackToVibration) override;
  void SetImpactAmplitudes(int light, int medium, int heavy) override;
  int lightAmplitude = 0, mediumAmplitude = 0, heavyAmplitude = 0;
};

class Haptics {
 public:
  // The installed backend; the desktop one until another is set.
  static HapticsBackend& Backend();
  // Null restores the desktop backend.
  static void SetBackend(std::unique_ptr<HapticsBackend> backend);

  // Kinds outside the enumeration are sent as None.
  static void Pulse(HapticPulse pulse, bool fallBackToVibration = true);
  static void SetImpactAmplitudes(int light, int medium, int heavy);
};

}  // namespace engine
