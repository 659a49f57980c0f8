#pragma once
// The attribution service on this platform: a local implementation with the
// calls the game makes of it (anonymization, keys, start, install id, events).
// Events go to the analytics services (the local log and, when set up, the
// collector).
//
// Its developer key and app id are settings (the environment variables
// NONOGRAM_ATTRIBUTION_DEV_KEY and NONOGRAM_ATTRIBUTION_APP_ID), never text
// in the sources, and never logged.
#include <string>
#include <string_view>

#include "services/analytics_parameters.h"
#include "services/install_id.h"

class AttributionService {
 public:
  static constexpr std::string_view DEV_KEY_SETTING = "NONOGRAM_ATTRIBUTION_DEV_KEY";
  static constexpr std::string_view APP_ID_SETTING = "NONOGRAM_ATTRIBUTION_APP_ID";
  // Text: this install's id (InstallId).
  static constexpr std::string_view INSTALL_ID_KEY = InstallId::KEY;

  static void SetAnonymizeUser(bool anonymize);
  static bool AnonymizeUser();
  static void Init(const std::string& devKey, const std::string& appId);
  static void Start();
  static bool IsInitialized();
  static std::string GetInstallId() { return InstallId::Get(); }
  static void SendEvent(std::string_view eventName, const AnalyticsParameters& parameters = {});

  static std::string DevKey();
  static std::string AppId();

  // Not started, not anonymized (tests).
  static void Reset();
};
