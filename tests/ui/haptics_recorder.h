/*
 * Swaps the engine's haptics backend for one that writes pulses and impact strengths into a record
 * the test can read.
 */
#pragma once
// Records every haptic pulse the game sends, installed for one test.
#include <memory>
#include <vector>

#include "engine/haptics.h"

struct SentPulse {
  engine::HapticPulse pulse;
  bool fallBack;
  bool operator==(const SentPulse&) const = default;
};

class RecordingHaptics final : public engine::HapticsBackend {
 public:
  struct Record {
    std::vector<SentPulse> pulses;
    // Stays -1 until strengths are set.
    int light = -1, medium = -1, heavy = -1;
  };
  explicit RecordingHaptics(Record& record) : record_(record) {}
  void Pulse(engine::HapticPulse pulse, bool fallBack) override { record_.pulses.push_back({pulse, fallBack}); }
  void SetImpactAmplitudes(int light, int medium, int heavy) override {
    record_.light = light;
    record_.medium = medium;
    record_.heavy = heavy;
  }

 private:
  Record& record_;
};

// Owns the record that the installed backend refers to. The destructor removes the backend before
// the record goes, so no pulse reaches a dead record.
class HapticsGuard {
 public:
  HapticsGuard() { engine::Haptics::SetBackend(std::make_unique<RecordingHaptics>(record)); }
  ~HapticsGuard() { engine::Haptics::SetBackend(nullptr); }
  HapticsGuard(const HapticsGuard&) = delete;
  HapticsGuard& operator=(const HapticsGuard&) = delete;
  RecordingHaptics::Record record;
};
