#pragma once
// The advertising network as the game sees it: the SDK calls the ad manager
// and the start-up rely on, and the three listener interfaces through which
// the network reports back.
//
// Threading contract, the same as a real ad SDK's: the calls below are made
// on the main thread (SetExtraData and SetSegmentFilter may come from any
// thread: the attribution callbacks set filters), while the listener
// operations are called on a thread of the network's own, outside the frame
// loop. A listener must therefore do no more than record what it was told.
#include <memory>
#include <string>
#include <string_view>

// Rewarded video reports, in the SDK's slot order.
class IRewardedVideoAdListener {
 public:
  virtual ~IRewardedVideoAdListener() = default;
  virtual void onRewardedVideoLoaded(bool precache) = 0;
  virtual void onRewardedVideoFailedToLoad() = 0;
  virtual void onRewardedVideoShowFailed() = 0;
  virtual void onRewardedVideoShown() = 0;
  virtual void onRewardedVideoFinished(double amount, std::string name) = 0;
  virtual void onRewardedVideoClosed(bool finished) = 0;
  virtual void onRewardedVideoExpired() = 0;
  virtual void onRewardedVideoClicked() = 0;
};

class IInterstitialAdListener {
 public:
  virtual ~IInterstitialAdListener() = default;
  virtual void onInterstitialLoaded(bool isPrecache) = 0;
  virtual void onInterstitialFailedToLoad() = 0;
  virtual void onInterstitialShowFailed() = 0;
  virtual void onInterstitialShown() = 0;
  virtual void onInterstitialClosed() = 0;
  virtual void onInterstitialClicked() = 0;
  virtual void onInterstitialExpired() = 0;
};

class IBannerAdListener {
 public:
  virtual ~IBannerAdListener() = default;
  virtual void onBannerLoaded(int height, bool isPrecache) = 0;
  virtual void onBannerFailedToLoad() = 0;
  virtual void onBannerShown() = 0;
  virtual void onBannerClicked() = 0;
  virtual void onBannerExpired() = 0;
};

class AdNetwork {
 public:
  // Format bits; a mask combines them (SDKConstants::Ads::ADS_TYPE is all three).
  static constexpr int INTERSTITIAL = 3;
  static constexpr int BANNER = 4;
  static constexpr int REWARDED_VIDEO = 128;

  virtual ~AdNetwork() = default;

  // Start-up, in the order the start-up makes them.
  virtual void DisableLocationPermissionCheck() = 0;
  virtual void DisableWriteExternalStoragePermissionCheck() = 0;
  virtual void UpdateConsent(bool hasConsent) = 0;
  virtual void SetExtraData(std::string_view key, std::string_view value) = 0;
  virtual void Initialize(std::string_view appKey, int adTypes, bool hasConsent) = 0;
  virtual bool IsInitialized(int adType) const = 0;
  // Targeting by install attribution (key, value as text).
  virtual void SetSegmentFilter(std::string_view key, std::string_view value) = 0;

  // Listeners; null stops the reports. Setting one waits for a report that is
  // being delivered to the previous listener, so a listener may be destroyed
  // right after it was replaced.
  virtual void SetRewardedVideoCallbacks(IRewardedVideoAdListener* listener) = 0;
  virtual void SetInterstitialCallbacks(IInterstitialAdListener* listener) = 0;
  virtual void SetBannerCallbacks(IBannerAdListener* listener) = 0;
  virtual void SetSmartBanners(bool enabled) = 0;

  // Showing. CanShow: the network could show this format for the placement
  // (initialized, placement allowed), whether or not an advert is loaded yet.
  // Show: false when refused; when nothing is loaded yet the advert is shown
  // as soon as it loads, unless Hide comes first.
  virtual bool CanShow(int adTypes, std::string_view placement) const = 0;
  virtual bool Show(int adTypes, std::string_view placement) = 0;
  // An advert of the format is ready (also while it is on screen).
  virtual bool IsLoaded(int adTypes) const = 0;
  virtual void Hide(int adTypes) = 0;

  // Reports sent so far have reached the listeners when this returns, so the
  // frame that takes them does not depend on thread timing. A network that
  // cannot tell (a phone SDK) does nothing.
  virtual void SettleReports() {}

  // A key the network accepts in test mode, for builds that configure none;
  // empty for a network that has no test mode.
  virtual std::string TestAppKey() const { return {}; }

  // The network in use: the built-in house network unless one was installed.
  static AdNetwork& Current();
  // Installs another network (tests, a phone build's SDK binding); null goes
  // back to a fresh house network. The previous network is destroyed.
  static void SetCurrent(std::unique_ptr<AdNetwork> network);
  // Whether `network` is the one in use (false during process exit).
  static bool IsCurrent(const AdNetwork* network);
};
