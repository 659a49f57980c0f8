#pragma once
// Copies the remote tuning values into the settings record each time the
// remote configuration reports a loaded configuration, and grants the initial
// coins on the first load.
#include <span>
#include <string_view>

#include "economy/game_settings.h"

class RemoteConfig {
 public:
  // One tuned integer: its remote key, its field, and the property that gives
  // the value handed over as the key's default.
  struct IntKey {
    std::string_view key;
    int GameSettings::*field;
    int (*current)();
  };

  static constexpr std::string_view PRIVACY_SCREEN_ENABLED = "privacy_screen_enabled";

  // The intro and the game scene call it before the services start (once;
  // later calls do nothing): adds GetConfigData to RemoteConfigManager's
  // OnConfigLoaded.
  static void Init();
  static void GetConfigData();

  // The integer keys in field order, "gallery_price" to "interstitial_interval_time".
  static std::span<const IntKey> IntKeys();
};
