/*
 * Checks which pulses two haptics front ends send, by recording them where the engine would pass
 * them to a device. HapticsManager obeys the game's haptics setting and asks for the vibration
 * fallback; VibrationManager obeys its own stored switch and does not. The tests flip each switch
 * while using the other front end to show that they are independent.
 */
#include "ui/haptics_manager.h"

#include <gtest/gtest.h>

#include "economy/fresh_store.h"
#include "economy/game_settings.h"
#include "haptics_recorder.h"
#include "ui/vibration_manager.h"

using engine::HapticPulse;
using Mode = HapticsManager::Mode;

namespace {

class HapticsManagerTest : public FreshStoreTest {
 protected:
  // As a member it is built after the base fixture and destroyed before it, so the recorder is in
  // place for the whole test body.
  HapticsGuard haptics;
};

TEST_F(HapticsManagerTest, EachModeSendsThePulseOfTheSameNameWithTheVibrationFallBack) {
  const std::pair<Mode, HapticPulse> cases[] = {
      {Mode::None, HapticPulse::None},
      {Mode::Selection, HapticPulse::Selection},
      {Mode::Success, HapticPulse::Success},
      {Mode::Warning, HapticPulse::Warning},
      {Mode::Failure, HapticPulse::Failure},
      {Mode::LightImpact, HapticPulse::LightImpact},
      {Mode::MediumImpact, HapticPulse::MediumImpact},
      {Mode::HeavyImpact, HapticPulse::HeavyImpact},
      {static_cast<Mode>(8), HapticPulse::None},
      {static_cast<Mode>(-1), HapticPulse::None},
  };
  for (auto [mode, pulse] : cases) {
    // Cleared for each case, so the size check below sees one call's pulses. Mode::None and the
    // out-of-range values 8 and -1 still send a pulse, namely None.
    haptics.record.pulses.clear();
    HapticsManager::Vibrate(mode);
    ASSERT_EQ(haptics.record.pulses.size(), 1u) << static_cast<int>(mode);
    EXPECT_EQ(haptics.record.pulses[0], (SentPulse{pulse, true})) << static_cast<int>(mode);
  }
}

TEST_F(HapticsManagerTest, WithHapticsOffNothingIsSentWhateverTheMode) {
  GameSettings::SetHapticsOn(false);
  for (int mode = -1; mode <= 8; ++mode) HapticsManager::Vibrate(static_cast<Mode>(mode));
  EXPECT_TRUE(haptics.record.pulses.empty());
  // Switching back on shows that the silence came from the setting and not from a recorder that
  // receives nothing.
  GameSettings::SetHapticsOn(true);
  HapticsManager::Vibrate(Mode::Warning);
  EXPECT_EQ(haptics.record.pulses.size(), 1u);
}

TEST_F(HapticsManagerTest, TheOlderVibrationSwitchDoesNotSilenceTheGamesPulses) {
  VibrationManager::SetVibrationEnabled(false);
  HapticsManager::Vibrate(Mode::Selection);
  EXPECT_EQ(haptics.record.pulses.size(), 1u);
  VibrationManager::SetVibrationEnabled(true);
}

TEST_F(HapticsManagerTest, VibrationManagerReadsItsStoredSwitchAndSetsTheImpactStrengths) {
  struct Case {
    const char* what;
    int stored;  // -1: no key
    bool enabled;
  };
  // A missing key means on, but of the stored values tried only 1 does: 7 reads as off, so the
  // test is not for a non-zero value.
  for (const Case& c : {Case{"first run", -1, true}, Case{"stored 1", 1, true}, Case{"stored 0", 0, false},
                        Case{"stored 7", 7, false}}) {
    SCOPED_TRACE(c.what);
    Store().DeleteAll();
    if (c.stored >= 0) Store().SetInt(VibrationManager::SAVECODE, c.stored);
    VibrationManager::Initialize();
    EXPECT_EQ(VibrationManager::VibrationEnabled(), c.enabled);
  }
  // The recorder starts these at -1, so the strengths must have arrived through
  // SetImpactAmplitudes.
  EXPECT_EQ(haptics.record.light, 7);
  EXPECT_EQ(haptics.record.medium, 10);
  EXPECT_EQ(haptics.record.heavy, 15);
  EXPECT_EQ(VibrationManager::SAVECODE, "vibration_active");
}

TEST_F(HapticsManagerTest, VibrationManagerStoresItsSwitchAndSendsImpactsWithoutFallBack) {
  VibrationManager::SetVibrationEnabled(false);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Store().GetInt(VibrationManager::SAVECODE, -1), 0);
  VibrationManager::Vibrate(VibrationManager::VibrationType::Light);
  EXPECT_TRUE(haptics.record.pulses.empty());

  VibrationManager::SetVibrationEnabled(true);
  EXPECT_EQ(Store().GetInt(VibrationManager::SAVECODE, -1), 1);
  // Even with the game's haptics off: this switch is its own.
  GameSettings::SetHapticsOn(false);
  VibrationManager::Vibrate(VibrationManager::VibrationType::Light);
  VibrationManager::Vibrate(VibrationManager::VibrationType::Medium);
  VibrationManager::Vibrate(VibrationManager::VibrationType::Heavy);
  // A value outside the enum goes out as a heavy impact, whereas HapticsManager turns an unknown
  // mode into None.
  VibrationManager::Vibrate(static_cast<VibrationManager::VibrationType>(9));
  EXPECT_EQ(haptics.record.pulses,
            (std::vector<SentPulse>{{HapticPulse::LightImpact, false}, {HapticPulse::MediumImpact, false},
                                    {HapticPulse::HeavyImpact, false}, {HapticPulse::HeavyImpact, false}}));
}

}  // namespace
