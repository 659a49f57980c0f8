#pragma once
// The built-in ad network: the game's own house adverts, behaving like an ad
// SDK in test mode. It has rewarded video inventory only (no interstitials,
// no banners). After initialization it loads an advert (a short wait), shows
// it full screen on request (HouseAdvertOverlay), and loads the next one
// when it closes.
//
// Like a real SDK it reports on a thread of its own, never on the frame
// loop. So that scripted and headless runs stay repeatable, the network
// waits at the end of each frame (briefly, bounded) until the reports it
// sent during that frame have been delivered to the listener; the listener
// still receives them on the other thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "services/ad_network.h"
#include "services/house_advert_overlay.h"

class HouseAdNetwork : public AdNetwork {
 public:
  // Accepted in test mode; not a secret, the network is in-process.
  static constexpr std::string_view TEST_APP_KEY = "house-test-mode";

  struct Settings {
    // Time to load an advert, in real seconds of frame time.
    float loadSeconds = 1.0f;
    // Length of an advert's countdown.
    float videoSeconds = 5.0f;
    // False: nothing ever loads (every load fails and is retried later).
    bool fill = true;
    // The next show fails (the advert is dropped and reported as not shown).
    bool failNextShow = false;
    // Placements the network refuses (CanShow false).
    std::vector<std::string> disabledPlacements;
    // Wait at frame end for this frame's reports (see above).
    bool deliverBeforeFrameEnd = true;
  };

  HouseAdNetwork();
  explicit HouseAdNetwork(Settings settings);
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  // AdNetwork
  void DisableLocationPermissionCheck() override;
  void DisableWriteExternalStoragePermissionCheck() override;
  void UpdateConsent(bool hasConsent) override;
  void SetExtraData(std::string_view key, std::string_view value) override;
  void Initialize(std::string_view appKey, int adTypes, bool hasConsent) override;
  bool IsInitialized(int adType) const override;
  void SetSegmentFilter(std::string_view key, std::string_view value) override;
  void SetRewardedVideoCallbacks(IRewardedVideoAdListener* listener) override;
  void SetInterstitialCallbacks(IInterstitialAdListener* listener) override;
  void SetBannerCallbacks(IBannerAdListener* listener) override;
  void SetSmartBanners(bool enabled) override;
  bool CanShow(int adTypes, std::string_view placement) const override;
  bool Show(int adTypes, std::string_view placement) override;
  bool IsLoaded(int adTypes) const override;
  void Hide(int adTypes) override;
  std::string TestAppKey() const override { return std::string(TEST_APP_KEY); }
  void SettleReports() override;

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }

  // What the start-up handed over (any thread).
  bool HasConsent() const;
  std::string ExtraData(std::string_view key) const;
  std::string SegmentFilter(std::string_view key) const;
  bool SmartBanners() const { return smartBanners_; }

  // The advert on screen, and the player's close (scripts and tests press
  // the button instead where they can).
  bool IsShowing() const { return showing_; }
  bool IsLoading() const { return loading_; }
  const std::string& ShowingPlacement() const { return showingPlacement_; }
  HouseAdvertOverlay* Overlay() const { return overlay_.Get(); }
  void PressClose();

  // Blocks until every report sent so far has been delivered, or the
  // timeout has passed; false on timeout.
  bool WaitForReports(double timeoutSeconds = 1.0);
  // The thread the reports arrive on (default id before the first report).
  std::thread::id ReportThreadId() const;
  // Reports sent so far.
  uint64_t ReportsSent() const;

 private:
  void OnFrameEnd();
  void StartLoading(float delaySeconds);
  void Open();
  void CloseAdvert(bool watchedToEnd);
  HouseAdvertOverlay* EnsureOverlay();
  bool PlacementAllowed(std::string_view placement) const;
  void PostRewarded(std::function<void(IRewardedVideoAdListener&)> report);
  void Post(std::function<void()> job);
  void WorkerLoop();

  Settings settings_;

  // Main thread only.
  int initializedTypes_ = 0;
  bool loaded_ = false;
  bool loading_ = false;
  double loadReadyAt_ = 0;
  float retryDelay_ = 0;
  bool showing_ = false;
  bool pendingShow_ = false;
  std::string pendingPlacement_;
  std::string showingPlacement_;
  bool smartBanners_ = true;
  engine::Ref<HouseAdvertOverlay> overlay_;
  engine::EventToken frameEndToken_ = 0;

  // What the start-up and the attribution hand over.
  mutable std::mutex dataMutex_;
  bool consent_ = false;
  std::map<std::string, std::string, std::less<>> extraData_;
  std::map<std::string, std::string, std::less<>> segmentFilters_;

  // Listeners, guarded so that replacing one waits for a report in flight.
  std::mutex listenerMutex_;
  IRewardedVideoAdListener* rewardedListener_ = nullptr;
  IInterstitialAdListener* interstitialListener_ = nullptr;
  IBannerAdListener* bannerListener_ = nullptr;

  // The report thread and its queue.
  mutable std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<std::function<void()>> queue_;
  uint64_t posted_ = 0;
  uint64_t done_ = 0;
  bool stopping_ = false;
  std::thread::id workerId_;
  std::thread worker_;
};
