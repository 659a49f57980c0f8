/*
 * Settles which app key to use, then takes the ad network through its start-up calls. The key
 * lookup tries the environment, the build definition and the network's test key in turn, and the
 * first non-empty one wins. Without a key the network is left uninitialized. Consent and the test
 * group come from the key-value store, so both must be stored before Init runs.
 */
#include "services/ad_network_initializer.h"

#include <cstdlib>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "services/ad_network.h"
#include "services/attribution_service.h"
#include "services/remote_config_manager.h"
#include "services/sdk_constants.h"
#include "services/service_keys.h"

namespace {
#define NONOGRAM_STRINGIFY_(x) #x
// The extra level makes the preprocessor expand the argument before quoting it. With the key
// defined as abc this gives "abc"; using # directly would give the macro's own name.
#define NONOGRAM_STRINGIFY(x) NONOGRAM_STRINGIFY_(x)
#ifdef NONOGRAM_AD_NETWORK_KEY
constexpr std::string_view BUILD_KEY = NONOGRAM_STRINGIFY(NONOGRAM_AD_NETWORK_KEY);
#else
constexpr std::string_view BUILD_KEY = {};
#endif
}  // namespace

std::string AdNetworkInitializer::GetKey() {
  // getenv needs a terminated string, which a string_view does not promise, hence the temporary
  // copy. A variable that is set but empty counts as unset.
  if (const char* fromEnvironment = std::getenv(std::string(KEY_SETTING).c_str()); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  // The length test below keeps a lone quote from being stripped, where size minus 2 would wrap
  // around.
  std::string_view build = BUILD_KEY;
  // A definition given as a quoted text arrives with its quotes.
  if (build.size() >= 2 && build.front() == '"' && build.back() == '"') build = build.substr(1, build.size() - 2);
  if (!build.empty()) return std::string(build);
  return AdNetwork::Current().TestAppKey();
}

bool AdNetworkInitializer::HasConsent() {
  auto& store = engine::KeyValueStore::Current();
  // A question not yet answered and a stored 0 both count as no consent.
  return store.HasKey(ConsentScreenKeys::CONSENT_PREF_KEY) && store.GetInt(ConsentScreenKeys::CONSENT_PREF_KEY) == 1;
}

void AdNetworkInitializer::Init() {
  // The network receives this install's attribution id, so it comes second.
  if (!AttributionService::IsInitialized())
    engine::Log::Error("SDKS: the ad network must only start after the attribution service");
  // This only logs. Init carries on, and the test name sent below is "default" when no keywords
  // are stored.
  if (!RemoteConfigManager::ConfigLoaded())
    engine::Log::Info("SDKS: the remote configuration has not loaded; the A/B test name may not reach the ad network");

  const std::string key = GetKey();
  if (key.empty()) {
    engine::Log::Warning(std::string("SDKS: no ad network key (setting ") + std::string(KEY_SETTING) +
                         "); the ad network stays off");
    return;
  }
  AdNetwork& network = AdNetwork::Current();
  network.DisableLocationPermissionCheck();
  network.DisableWriteExternalStoragePermissionCheck();
  // Read once, so UpdateConsent and Initialize receive the same answer.
  const bool consent = HasConsent();
  network.UpdateConsent(consent);
  auto& store = engine::KeyValueStore::Current();
  network.SetExtraData(SDKConstants::AdNetworkExtraData::ATTRIBUTION_ID, AttributionService::GetInstallId());
  network.SetExtraData(SDKConstants::AdNetworkExtraData::ABTEST_NAME,
                       store.HasKey(LocalSavedKeys::KEYWORDS) ? store.GetString(LocalSavedKeys::KEYWORDS) : "default");
  network.Initialize(key, SDKConstants::Ads::ADS_TYPE, consent);
  InitializedSDK(DISPLAY_NAME, true);
}
