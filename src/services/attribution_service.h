#pragma once
// The attribution service on this platform: a local implementation with the
// calls the game makes of it (anonymization, keys, start, install id, events).
// The install id is made once, at random, and kept in the store; events go to
// the analytics services (the local log and, when set up, the collector).
//
// Its developer key and app id are settings (the environment variables
// NONOGRAM_ATTRIBUTION_DEV_KEY and NONOGRAM_ATTRIBUTION_APP_ID), never text
// in the sources, and never logged.
#include <string>
#include <string_view>

#include "services/analytics_events.h"
#include "services/service_keys.h"

class AttributionService {
 public:
  static constexpr std::string_view DEV_KEY_SETTING = "NONOGRAM_ATTRIBUTION_DEV_KEY";
  static constexpr std::string_view APP_ID_SETTING = "NONOGRAM_ATTRIBUTION_APP_ID";
  // Text: this install's id, 32 lower-case hexadecimal digits.
  static constexpr std::string_view INSTALL_ID_KEY = LocalSavedKeys::INSTALL_ID;

  static void SetAnonymizeUser(bool anonymize);
  static bool AnonymizeUser();
  static void Init(const std::string& devKey, const std::string& appId);
  static void Start();
  static bool IsInitialized();
  // Made and stored on the first call; a stored id that is not of the form
  // above is replaced (logged).
  static std::string GetInstallId();
  static void SendEvent(std::string_view eventName, const AnalyticsEvents::Parameters& parameters = {});

  static std::string DevKey();
  static std::string AppId();

  // Not started, not anonymized (tests).
  static void Reset();
};
