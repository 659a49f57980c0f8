/*
 * Checks that Haptics passes pulses and amplitudes on to its current backend. The backend is
 * shared by the whole program, so the tests choose one first: their own recorder, or the desktop
 * one, which a null pointer brings back.
 */
#include "engine/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"

using namespace engine;

namespace {

struct Sent {
  HapticPulse pulse;
  bool fallBack;
};

// Keeps only a reference to the test's list, so it must be replaced before that list goes out of
// scope.
class RecordingBackend final : public HapticsBackend {
 public:
  explicit RecordingBackend(std::vector<Sent>& sent) : sent_(sent) {}
  void Pulse(HapticPulse pulse, bool fallBack) override { sent_.push_back({pulse, fallBack}); }
  void SetImpactAmplitudes(int, int, int) override {}

 private:
  std::vector<Sent>& sent_;
};

TEST(Haptics, TheDesktopBackendLogsEachPulseByName) {
  Haptics::SetBackend(nullptr);
  const std::pair<HapticPulse, const char*> cases[] = {
      {HapticPulse::None, "Haptic pulse: None"},
      {HapticPulse::Selection, "Haptic pulse: Selection"},
      {HapticPulse::Success, "Haptic pulse: Success"},
      {HapticPulse::Warning, "Haptic pulse: Warning"},
      {HapticPulse::Failure, "Haptic pulse: Failure"},
      {HapticPulse::LightImpact, "Haptic pulse: LightImpact"},
      {HapticPulse::MediumImpact, "Haptic pulse: MediumImpact"},
      {HapticPulse::HeavyImpact, "Haptic pulse: HeavyImpact"},
  };
  for (auto& [pulse, line] : cases) {
    // A fresh capture for each kind, so the first line belongs to this pulse.
    Log::Capture capture;
    Haptics::Pulse(pulse);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, line);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Debug);  // one per tap: not in a release build's log
  }
}

TEST(Haptics, KindsOutsideTheListAreSentAsNone) {
  std::vector<Sent> sent;
  Haptics::SetBackend(std::make_unique<RecordingBackend>(sent));
  // The casts make values that no kind has, one above the list and one below; both must still
  // reach the backend, as None.
  Haptics::Pulse(static_cast<HapticPulse>(8));
  Haptics::Pulse(static_cast<HapticPulse>(-1));
  Haptics::Pulse(HapticPulse::HeavyImpact, false);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].pulse, HapticPulse::None);
  EXPECT_EQ(sent[1].pulse, HapticPulse::None);
  EXPECT_EQ(sent[2].pulse, HapticPulse::HeavyImpact);
  // The first call left the argument out, so this pins its default to true.
  EXPECT_TRUE(sent[0].fallBack);
  EXPECT_FALSE(sent[2].fallBack);
  // Lets go of the recorder while sent still exists.
  Haptics::SetBackend(nullptr);
  EXPECT_NE(dynamic_cast<DesktopHapticsBackend*>(&Haptics::Backend()), nullptr);
}

TEST(Haptics, AmplitudesReachTheBackend) {
  Haptics::SetBackend(nullptr);
  // Three different numbers, so that mixed-up arguments would show.
  Haptics::SetImpactAmplitudes(7, 10, 15);
  auto& desktop = dynamic_cast<DesktopHapticsBackend&>(Haptics::Backend());
  EXPECT_EQ(desktop.lightAmplitude, 7);
  EXPECT_EQ(desktop.mediumAmplitude, 10);
  EXPECT_EQ(desktop.heavyAmplitude, 15);
}

}  // namespace
