/*
 * Runs the start sequence over four initializers held in one process-wide object. Social and cloud
 * report during the call itself, while attribution and the ad network go through
 * LoadAdNetworkAndAttribution, which either starts them at once or leaves one subscription on the
 * configuration's announcement. Having run the sequence and having all four reports are therefore
 * separate questions, answered by IsInitialized and InitializationFinished.
 */
#include "services/sdk_initializer.h"

#include <memory>

#include "engine/log.h"
#include "services/ad_network_initializer.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/attribution_service.h"
#include "services/consent_screen.h"
#include "services/remote_config_manager.h"

namespace {

// Keeps the start flag, the initializers and the pending token together, so Reset forgets them all
// by replacing one object.
struct Initializers {
  bool isInitialized = false;
  SocialInitializer social;
  CloudInitializer cloud;
  AdNetworkInitializer adNetwork;
  AttributionInitializer attribution;
  // The pending start on the configuration's announcement, when one waits.
  engine::EventToken waitingForConfig = 0;
};

// Hands out the pointer itself so that Reset can swap the object. A reference got through I(),
// including those the status getters return, must not be kept across a Reset.
std::unique_ptr<Initializers>& Holder() {
  static std::unique_ptr<Initializers> holder = std::make_unique<Initializers>();
  return holder;
}

Initializers& I() { return *Holder(); }

}  // namespace

void SocialInitializer::Init() {
  // The local achievements service has nothing to load before sign-in.
  InitializedSDK("Social SDK", true);
}

void CloudInitializer::Init() {
  // The platform's parts here are the data folder and plain HTTP: nothing to
  // install or update, so the check reports "available" unless a test says.
  const std::string status = dependencyCheck ? dependencyCheck() : std::string("available");
  // The match is exact: a check that returns "missing" reports failure with "Could not resolve all
  // dependencies: missing".
  if (status == "available")
    InitializedSDK("Cloud platform", true);
  else
    InitializedSDK("Cloud platform", false, "Could not resolve all dependencies: " + status);
}

void AttributionInitializer::Init() {
  // Set ahead of Init and Start, so the choice is in place before the service begins.
  AttributionService::SetAnonymizeUser(ConsentScreen::DoesGDPRApplies() && !ConsentScreen::HasConsent());
  AttributionService::Init(AttributionService::DevKey(), AttributionService::AppId());
  AttributionService::Start();
  InitializedSDK("Attribution", true);
}

void SDKInitializer::Initialize(engine::Event<>& onConsentGivenEvent) {
  Initializers& i = I();
  // A repeated call to either overload leaves here, so an event passed to it gets no subscriber.
  if (i.isInitialized) return;
  // Looks the status up at each call, so the answer also follows the new object after a Reset.
  AnalyticsManager::cloudReady = [] { return CloudInitializationStatus().initialized; };
  AnalyticsManager::TrackSceneLoads();
  i.social.Init();
  i.cloud.Init();
  onConsentGivenEvent.Add([] { LoadAdNetworkAndAttribution(); });
  RemoteConfigManager::Init();
  AdsManager::Init();
  AnalyticsManager::SendRetentionEvent();
  i.isInitialized = true;
}

void SDKInitializer::Initialize() {
  Initializers& i = I();
  if (i.isInitialized) return;
  AnalyticsManager::cloudReady = [] { return CloudInitializationStatus().initialized; };
  AnalyticsManager::TrackSceneLoads();
  i.social.Init();
  i.cloud.Init();
  RemoteConfigManager::Init();
  LoadAdNetworkAndAttribution();
  AdsManager::Init();
  AnalyticsManager::SendRetentionEvent();
  i.isInitialized = true;
}

void SDKInitializer::LoadAdNetworkAndAttribution() {
  Initializers& i = I();
  if (RemoteConfigManager::ConfigLoaded()) {
    i.attribution.Init();
    i.adNetwork.Init();
    return;
  }
  // Once: the consent event and a scene without the intro may both ask.
  if (i.waitingForConfig) return;
  i.waitingForConfig = RemoteConfigManager::OnConfigLoaded().Add([] {
    Initializers& now = I();
    // Unsubscribing first makes this a single start: a later announcement finds no handler to run
    // the two initializers again. With the token back at 0, the call below could wait anew if the
    // configuration still did not count as loaded.
    RemoteConfigManager::OnConfigLoaded().Remove(now.waitingForConfig);
    now.waitingForConfig = 0;
    LoadAdNetworkAndAttribution();
  });
}

// Asks for done rather than success, so a service that failed does not keep the intro waiting.
bool SDKInitializer::InitializationFinished() {
  const Initializers& i = I();
  return i.social.initializationStatus.done && i.cloud.initializationStatus.done &&
         i.adNetwork.initializationStatus.done && i.attribution.initializationStatus.done;
}

bool SDKInitializer::IsInitialized() { return I().isInitialized; }

const InitializationStatus& SDKInitializer::CloudInitializationStatus() { return I().cloud.initializationStatus; }
const InitializationStatus& SDKInitializer::AdNetworkInitializationStatus() {
  return I().adNetwork.initializationStatus;
}
const InitializationStatus& SDKInitializer::AttributionInitializationStatus() {
  return I().attribution.initializationStatus;
}
const InitializationStatus& SDKInitializer::SocialInitializationStatus() { return I().social.initializationStatus; }
engine::Event<bool>& SDKInitializer::OnCloudInitialized() { return I().cloud.OnInitialized; }
engine::Event<bool>& SDKInitializer::OnAdNetworkInitialized() { return I().adNetwork.OnInitialized; }

void SDKInitializer::Reset() {
  // Must come before the swap, because the token is lost with the old object. A handler left
  // behind would start services on the fresh initializers at the next announcement.
  if (I().waitingForConfig) RemoteConfigManager::OnConfigLoaded().Remove(I().waitingForConfig);
  Holder() = std::make_unique<Initializers>();
  AttributionService::Reset();
}
