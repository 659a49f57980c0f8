#pragma once
// The one component that talks to the advertising network. It asks for a
// rewarded video, waits a bounded time for one to be ready, and brings the
// network's reports, which arrive on the network's own thread, back into the
// frame loop: the listener operations only set flags, and the per-frame step
// delivers them on the main thread, on the first frame after they were set.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "services/ad_network.h"

class AdsManager : public engine::Component,
                   public IRewardedVideoAdListener,
                   public IInterstitialAdListener,
                   public IBannerAdListener {
 public:
  using LoadedCallback = std::function<void(bool loaded)>;
  using ClosedCallback = std::function<void(bool fullyWatched)>;

  static constexpr std::string_view NODE_NAME = "AdsManager";

  // Creates the manager once, on a node that survives scene changes, and
  // registers it as the network's listener (start-up).
  static void Init();
  static AdsManager* activeInstance() { return activeInstance_.Get(); }

  // Shows a rewarded video for the placement. onClosed gets the result once;
  // onLoaded (optional) whether an advert was ready.
  static void ShowRewardedAds(std::string_view placementName, LoadedCallback onLoaded, ClosedCallback onClosed);
  // "ADS>: " + log.
  static void Log(std::string_view log);

  // Receiver of the current rewarded request's result; every request replaces it.
  static const ClosedCallback& OnRewardedVideoClosed() { return onRewardedVideoClosed_; }
  static void SetOnRewardedVideoClosed(ClosedCallback callback) { onRewardedVideoClosed_ = std::move(callback); }
  static const std::function<void()>& OnInterstitialClosed() { return onInterstitialClosed_; }
  static void SetOnInterstitialClosed(std::function<void()> callback) { onInterstitialClosed_ = std::move(callback); }

  // Reports waiting to be delivered. Written on the network's thread, read
  // and cleared on the main thread, hence atomic.
  bool finishedInterstitial() const { return finishedInterstitial_.load(); }
  bool finishedRewarded() const { return finishedRewarded_.load(); }
  bool watchedFullAd() const { return watchedFullAd_.load(); }

  // IRewardedVideoAdListener
  void onRewardedVideoLoaded(bool precache) override;
  void onRewardedVideoFailedToLoad() override;
  void onRewardedVideoShowFailed() override;
  void onRewardedVideoShown() override;
  void onRewardedVideoFinished(double amount, std::string name) override;
  void onRewardedVideoClosed(bool finished) override;
  void onRewardedVideoExpired() override;
  void onRewardedVideoClicked() override;
  // IInterstitialAdListener
  void onInterstitialLoaded(bool isPrecache) override;
  void onInterstitialFailedToLoad() override;
  void onInterstitialShowFailed() override;
  void onInterstitialShown() override;
  void onInterstitialClosed() override;
  void onInterstitialClicked() override;
  void onInterstitialExpired() override;
  // IBannerAdListener
  void onBannerLoaded(int height, bool isPrecache) override;
  void onBannerFailedToLoad() override;
  void onBannerShown() override;
  void onBannerClicked() override;
  void onBannerExpired() override;

  ~AdsManager() override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Request;
  engine::Routine ShowRewardedRoutine(std::string placementName, LoadedCallback onLoaded,
                                      std::shared_ptr<Request> request);
  void SetRewardedReport(bool finished);
  void SetInterstitialReport(std::string_view what);
  void Register();
  void Unregister();

  std::atomic<bool> finishedInterstitial_{false};
  std::atomic<bool> finishedRewarded_{false};
  std::atomic<bool> watchedFullAd_{false};
  AdNetwork* registeredWith_ = nullptr;

  static inline engine::Ref<AdsManager> activeInstance_;
  static inline ClosedCallback onRewardedVideoClosed_;
  static inline std::function<void()> onInterstitialClosed_;
};
