#pragma once
// Starts the outside services once per process, in the order their
// dependencies need:
//   social SDK, cloud platform, remote configuration, ad manager, retention
//   event at once; the attribution service and then the ad network only once
//   the consent question is settled and the remote configuration has loaded
//   (the ad network receives the attribution service's install id).
// Each initializer reports once (done, succeeded or not) and the intro waits
// until all four have.
#include <functional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "services/base_initializer.h"

// The social SDK: on this platform a local service that is ready at once.
class SocialInitializer : public BaseInitializer {
 public:
  void Init() override;
};

// The cloud platform: here the local stand-in of the platform's services
// (remote configuration over HTTP, the analytics collector), whose only
// dependency is the data folder. Its report runs the OnCloudInitialized
// subscribers, which only start further work.
class CloudInitializer : public BaseInitializer {
 public:
  void Init() override;
  // Tests: the dependency status the check finds ("available" when fine).
  static inline std::function<std::string()> dependencyCheck;
};

// The attribution service: anonymization exactly when the data-protection
// rule applies and the player has not consented; then the keys and start.
class AttributionInitializer : public BaseInitializer {
 public:
  void Init() override;
};

class SDKInitializer {
 public:
  SDKInitializer() = delete;

  // The intro's sequence: the attribution service and the ad network wait
  // for onConsentGivenEvent (LoadAdNetworkAndAttribution is added to it).
  static void Initialize(engine::Event<>& onConsentGivenEvent);
  // The same without a consent gate (a scene started without the intro).
  static void Initialize();
  // The attribution service, then the ad network: now when the remote
  // configuration has loaded, else on its announcement.
  static void LoadAdNetworkAndAttribution();
  // Social, cloud, ad network and attribution have all reported.
  static bool InitializationFinished();
  static bool IsInitialized();

  static const InitializationStatus& CloudInitializationStatus();
  static const InitializationStatus& AdNetworkInitializationStatus();
  static const InitializationStatus& AttributionInitializationStatus();
  static const InitializationStatus& SocialInitializationStatus();
  // The cloud platform's and the ad network's OnInitialized.
  static engine::Event<bool>& OnCloudInitialized();
  static engine::Event<bool>& OnAdNetworkInitialized();

  // Fresh initializers and "not initialized" (tests).
  static void Reset();
};
