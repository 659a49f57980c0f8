#pragma once
// Starts the ad network: permission switches, consent, extra data (this
// install's attribution id and the test group), then the SDK's
// initialization with the app key and the format mask. The start-up calls
// Init after the attribution service, once the consent question is settled
// and the remote configuration has loaded.
//
// The app key is a setting, never part of the sources: the environment
// variable NONOGRAM_AD_NETWORK_KEY, else the build's definition of the same
// name, else the network's own test-mode key (the house network has one).
// The key itself is never logged.
#include <string>
#include <string_view>

#include "services/base_initializer.h"

class AdNetworkInitializer : public BaseInitializer {
 public:
  static constexpr std::string_view KEY_SETTING = "NONOGRAM_AD_NETWORK_KEY";
  static constexpr std::string_view DISPLAY_NAME = "Ad network";

  void Init() override;
  static std::string GetKey();
  // "ads-consent" exists and holds 1.
  static bool HasConsent();
};
