/*
 * Holds the service's start-up flags and passes its events to the uploader under the attribution
 * name. Init has to come before Start, which otherwise logs an error and leaves the service
 * stopped. Events go straight to the uploader, whose own checks for an address and for consent
 * decide whether they are queued.
 */
#include "services/attribution_service.h"

#include <cstdlib>

#include "engine/log.h"
#include "services/analytics_uploader.h"

namespace {

struct AttributionState {
  bool anonymize = false;
  bool configured = false;
  bool started = false;
};

AttributionState& Attribution() {
  static AttributionState state;
  return state;
}

std::string Setting(std::string_view name) {
  // getenv needs text that ends in a null character, which a string_view does not promise, so the
  // name is copied. An unset variable gives null, from which no string may be built.
  const char* value = std::getenv(std::string(name).c_str());
  return value ? value : "";
}

}  // namespace

void AttributionService::SetAnonymizeUser(bool anonymize) { Attribution().anonymize = anonymize; }
bool AttributionService::AnonymizeUser() { return Attribution().anonymize; }

void AttributionService::Init(const std::string& devKey, const std::string& appId) {
  // Without keys the service still counts locally; a real service would
  // refuse, so say so once (without the keys themselves).
  if (devKey.empty() || appId.empty())
    engine::Log::Info("SDKS: no attribution keys set (" + std::string(DEV_KEY_SETTING) + ", " +
                      std::string(APP_ID_SETTING) + "); attribution counts locally only");
  // Set even when keys are absent, so Start still works without them.
  Attribution().configured = true;
}

void AttributionService::Start() {
  if (!Attribution().configured) {
    engine::Log::Error("SDKS: the attribution service was started before its initialization");
    return;
  }
  Attribution().started = true;
  GetInstallId();
}

// True only after a successful Start; Init alone does not change it.
bool AttributionService::IsInitialized() { return Attribution().started; }

void AttributionService::SendEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
  AnalyticsUploader::Enqueue(AnalyticsUploader::ATTRIBUTION, eventName, parameters);
}

std::string AttributionService::DevKey() { return Setting(DEV_KEY_SETTING); }
std::string AttributionService::AppId() { return Setting(APP_ID_SETTING); }

void AttributionService::Reset() { Attribution() = AttributionState{}; }
