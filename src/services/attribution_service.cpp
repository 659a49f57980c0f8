#include "services/attribution_service.h"

#include <cstdlib>
#include <random>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "services/analytics_uploader.h"

namespace {

struct State {
  bool anonymize = false;
  bool configured = false;
  bool started = false;
};

State& S() {
  static State state;
  return state;
}

bool IsInstallId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string NewInstallId() {
  // Not the game's seedable generator: headless runs seed that one, and two
  // installs must never share an id.
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

std::string Setting(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value ? value : "";
}

}  // namespace

void AttributionService::SetAnonymizeUser(bool anonymize) { S().anonymize = anonymize; }
bool AttributionService::AnonymizeUser() { return S().anonymize; }

void AttributionService::Init(const std::string& devKey, const std::string& appId) {
  // Without keys the service still counts locally; a real service would
  // refuse, so say so once (without the keys themselves).
  if (devKey.empty() || appId.empty())
    engine::Log::Info("SDKS: no attribution keys set (" + std::string(DEV_KEY_SETTING) + ", " +
                      std::string(APP_ID_SETTING) + "); attribution counts locally only");
  S().configured = true;
}

void AttributionService::Start() {
  if (!S().configured) {
    engine::Log::Error("SDKS: the attribution service was started before its initialization");
    return;
  }
  S().started = true;
  GetInstallId();
}

bool AttributionService::IsInitialized() { return S().started; }

std::string AttributionService::GetInstallId() {
  auto& store = engine::KeyValueStore::Current();
  if (store.HasKey(INSTALL_ID_KEY)) {
    std::string id = store.GetString(INSTALL_ID_KEY);
    if (IsInstallId(id)) return id;
    engine::Log::Warning("Stored install id is damaged; a new one is made");
  }
  std::string id = NewInstallId();
  store.SetString(INSTALL_ID_KEY, id);
  return id;
}

void AttributionService::SendEvent(std::string_view eventName, const AnalyticsEvents::Parameters& parameters) {
  AnalyticsUploader::Enqueue(AnalyticsUploader::ATTRIBUTION, eventName, parameters);
}

std::string AttributionService::DevKey() { return Setting(DEV_KEY_SETTING); }
std::string AttributionService::AppId() { return Setting(APP_ID_SETTING); }

void AttributionService::Reset() { S() = State{}; }
