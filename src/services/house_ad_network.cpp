/*
 * Runs the load, show and close cycle of one advert on the main thread and sends its reports from
 * a worker thread. Initialize starts the first load, OnFrameEnd completes it once the clock
 * reaches loadReadyAt_, Open puts the overlay up, and CloseAdvert takes it down and starts the
 * next load. Reports pass through PostRewarded into a queue that WorkerLoop drains in order.
 * Consent and key data, listeners, and the queue each have their own mutex; the load and show
 * flags have none and must stay on the main thread.
 */
#include "services/house_ad_network.h"

#include <algorithm>
#include <chrono>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/time.h"

namespace {

// Caps the doubling in OnFrameEnd. With loadSeconds at 1, repeated failures wait 1, 2, 4, 8, 16,
// 32 and then 60 seconds each time.
constexpr float MAX_RETRY_SECONDS = 60;
// Long enough for a report to set its flags, short enough never to stall a frame visibly.
constexpr double FRAME_END_WAIT_SECONDS = 0.05;
constexpr double HEADLESS_FRAME_END_WAIT_SECONDS = 5.0;

void NetworkLog(std::string_view line) { engine::Log::Info("House ad network: " + std::string(line)); }

double Now() { return engine::Time::unscaledTimeAsDouble(); }

}  // namespace

HouseAdNetwork::HouseAdNetwork() : HouseAdNetwork(Settings()) {}

HouseAdNetwork::HouseAdNetwork(Settings settings) : settings_(std::move(settings)) {
  frameEndToken_ = engine::FrameLoop::onFrameEnd().Add([this] { OnFrameEnd(); });
}

HouseAdNetwork::~HouseAdNetwork() {
  // The callback captures this, so it has to go before the members do.
  engine::FrameLoop::onFrameEnd().Remove(frameEndToken_);
  if (HouseAdvertOverlay* overlay = overlay_.Get()) {
    // The overlay outlives us by up to a frame; it must not call back.
    overlay->onWatchedToEnd.Clear();
    overlay->onCloseClicked.Clear();
    engine::Node::Destroy(overlay->node());
  }
  {
    std::lock_guard lock(queueMutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  queueChanged_.notify_all();
  // The worker returns only on an empty queue, so reports already posted still reach the listener
  // here, and a registered listener must be alive until the join ends.
  if (worker_.joinable()) worker_.join();
}

// --- Start-up ---

void HouseAdNetwork::DisableLocationPermissionCheck() {}
void HouseAdNetwork::DisableWriteExternalStoragePermissionCheck() {}

void HouseAdNetwork::UpdateConsent(bool hasConsent) {
  std::lock_guard lock(dataMutex_);
  consent_ = hasConsent;
}

bool HouseAdNetwork::HasConsent() const {
  std::lock_guard lock(dataMutex_);
  return consent_;
}

void HouseAdNetwork::SetExtraData(std::string_view key, std::string_view value) {
  std::lock_guard lock(dataMutex_);
  extraData_[std::string(key)] = std::string(value);
}

std::string HouseAdNetwork::ExtraData(std::string_view key) const {
  std::lock_guard lock(dataMutex_);
  auto it = extraData_.find(key);
  return it == extraData_.end() ? std::string() : it->second;
}

void HouseAdNetwork::SetSegmentFilter(std::string_view key, std::string_view value) {
  std::lock_guard lock(dataMutex_);
  segmentFilters_[std::string(key)] = std::string(value);
}

std::string HouseAdNetwork::SegmentFilter(std::string_view key) const {
  std::lock_guard lock(dataMutex_);
  auto it = segmentFilters_.find(key);
  return it == segmentFilters_.end() ? std::string() : it->second;
}

void HouseAdNetwork::Initialize(std::string_view appKey, int adTypes, bool hasConsent) {
  if (appKey.empty()) {
    engine::Log::Warning("House ad network: no app key given; not initialized");
    return;
  }
  UpdateConsent(hasConsent);
  // Read before the new bits are merged. A second Initialize with rewarded video then only updates
  // consent and types, and does not restart a running load or replace a loaded advert.
  const bool rewardedBefore = (initializedTypes_ & REWARDED_VIDEO) != 0;
  initializedTypes_ |= adTypes;
  NetworkLog(std::string("initialized in test mode") + (hasConsent ? "" : ", adverts not personalised"));
  if (!rewardedBefore && (adTypes & REWARDED_VIDEO)) StartLoading(settings_.loadSeconds);
}

// Every requested bit must be on. Zero would pass the mask test, so it is refused separately.
bool HouseAdNetwork::IsInitialized(int adType) const { return adType != 0 && (initializedTypes_ & adType) == adType; }

// --- Listeners ---

void HouseAdNetwork::SetRewardedVideoCallbacks(IRewardedVideoAdListener* listener) {
  // Reports look the listener up when they are delivered, so those still queued go to the new one,
  // or nowhere if it is null. Do not call this from inside a report: the job holds this
  // non-recursive lock while the listener runs.
  std::lock_guard lock(listenerMutex_);
  rewardedListener_ = listener;
}
void HouseAdNetwork::SetInterstitialCallbacks(IInterstitialAdListener* listener) {
  std::lock_guard lock(listenerMutex_);
  interstitialListener_ = listener;
}
void HouseAdNetwork::SetBannerCallbacks(IBannerAdListener* listener) {
  std::lock_guard lock(listenerMutex_);
  bannerListener_ = listener;
}
void HouseAdNetwork::SetSmartBanners(bool enabled) { smartBanners_ = enabled; }

// --- Showing ---

bool HouseAdNetwork::PlacementAllowed(std::string_view placement) const {
  const auto& disabled = settings_.disabledPlacements;
  return std::find(disabled.begin(), disabled.end(), placement) == disabled.end();
}

bool HouseAdNetwork::CanShow(int adTypes, std::string_view placement) const {
  // Only rewarded inventory here.
  return adTypes == REWARDED_VIDEO && IsInitialized(REWARDED_VIDEO) && PlacementAllowed(placement);
}

// True means accepted, not yet on screen. Without a loaded advert the request waits in
// pendingShow_ until OnFrameEnd finishes a load; another Show before then replaces the placement.
// A retry wait also counts as loading_, so asking during one does not shorten it.
bool HouseAdNetwork::Show(int adTypes, std::string_view placement) {
  if (!CanShow(adTypes, placement) || showing_) return false;
  pendingShow_ = true;
  pendingPlacement_ = std::string(placement);
  if (loaded_) {
    Open();
  } else if (!loading_) {
    StartLoading(settings_.loadSeconds);
  }
  return true;
}

bool HouseAdNetwork::IsLoaded(int adTypes) const { return adTypes == REWARDED_VIDEO && loaded_; }

void HouseAdNetwork::Hide(int adTypes) {
  if (adTypes != REWARDED_VIDEO) return;
  // A request still waiting for its load is dropped too, otherwise the advert would open later by
  // itself.
  pendingShow_ = false;
  if (showing_) CloseAdvert(/*watchedToEnd=*/false);
}

void HouseAdNetwork::PressClose() {
  if (!showing_) return;
  HouseAdvertOverlay* overlay = overlay_.Get();
  CloseAdvert(overlay && overlay->WatchedToEnd());
}

void HouseAdNetwork::StartLoading(float delaySeconds) {
  loading_ = true;
  loadReadyAt_ = Now() + std::max(0.f, delaySeconds);
}

HouseAdvertOverlay* HouseAdNetwork::EnsureOverlay() {
  if (HouseAdvertOverlay* overlay = overlay_.Get(); overlay && !overlay->IsBeingDestroyed()) return overlay;
  HouseAdvertOverlay* overlay = HouseAdvertOverlay::Create();
  // Attached once per overlay, because the overlay is reused. Attaching on each Open would send
  // the reward report several times.
  overlay->onWatchedToEnd.Add([this] {
    PostRewarded([](IRewardedVideoAdListener& l) { l.onRewardedVideoFinished(1, "reward"); });
  });
  overlay->onCloseClicked.Add([this](bool watchedToEnd) {
    if (showing_) CloseAdvert(watchedToEnd);
  });
  overlay_ = overlay;
  return overlay;
}

void HouseAdNetwork::Open() {
  // Cleared first, so that after a failed show the next load does not open an advert nobody asked
  // for.
  pendingShow_ = false;
  if (settings_.failNextShow) {
    // The advert could not be shown: it is spent, the next one loads.
    settings_.failNextShow = false;
    loaded_ = false;
    NetworkLog("showing failed for placement " + pendingPlacement_);
    PostRewarded([](IRewardedVideoAdListener& l) { l.onRewardedVideoShowFailed(); });
    StartLoading(settings_.loadSeconds);
    return;
  }
  showing_ = true;
  showingPlacement_ = pendingPlacement_;
  std::string note = "Test mode · " + showingPlacement_;
  if (!HasConsent()) note += " · not personalised";
  // The overlay raises onWatchedToEnd from Update, not from Open, so the shown report is queued
  // ahead of the finished one even for an advert of zero length.
  EnsureOverlay()->Open(settings_.videoSeconds, note);
  PostRewarded([](IRewardedVideoAdListener& l) { l.onRewardedVideoShown(); });
}

void HouseAdNetwork::CloseAdvert(bool watchedToEnd) {
  showing_ = false;
  loaded_ = false;
  if (HouseAdvertOverlay* overlay = overlay_.Get()) overlay->Close();
  PostRewarded([watchedToEnd](IRewardedVideoAdListener& l) { l.onRewardedVideoClosed(watchedToEnd); });
  StartLoading(settings_.loadSeconds);
}

void HouseAdNetwork::OnFrameEnd() {
  if (loading_ && Now() >= loadReadyAt_ - 1e-9) {
    // Cleared before the outcome is handled: both a failed fill and a failed show call
    // StartLoading, which sets it again.
    loading_ = false;
    if (settings_.fill) {
      loaded_ = true;
      retryDelay_ = 0;
      PostRewarded([](IRewardedVideoAdListener& l) { l.onRewardedVideoLoaded(false); });
      if (pendingShow_) Open();
    } else {
      // No inventory: try again later, backing off.
      retryDelay_ = std::min(MAX_RETRY_SECONDS, retryDelay_ > 0 ? retryDelay_ * 2 : std::max(1.f, settings_.loadSeconds));
      PostRewarded([](IRewardedVideoAdListener& l) { l.onRewardedVideoFailedToLoad(); });
      // pendingShow_ is left alone, so a waiting request opens when a later retry succeeds.
      StartLoading(retryDelay_);
    }
  }
  // An overlay destroyed under us (a full reset) ends the advert as not watched.
  if (showing_ && !overlay_.Get()) CloseAdvert(false);
  if (settings_.deliverBeforeFrameEnd) SettleReports();
  // The next load ends on a clock, not on an event: an idle loop wakes for it.
  if (loading_) engine::FrameLoop::WakeIn(loadReadyAt_ - Now());
}

void HouseAdNetwork::SettleReports() {
  // Headless runs must repeat exactly, however slow the machine (sanitizer
  // builds): there the wait is only a guard against a stuck thread.
  engine::Platform* platform = engine::FrameLoop::GetPlatform();
  WaitForReports(platform && platform->IsHeadless() ? HEADLESS_FRAME_END_WAIT_SECONDS : FRAME_END_WAIT_SECONDS);
}

// --- The report thread ---

void HouseAdNetwork::PostRewarded(std::function<void(IRewardedVideoAdListener&)> report) {
  Post([this, report = std::move(report)] {
    std::lock_guard lock(listenerMutex_);
    // Without a listener the report is dropped but its job still counts as done, so WaitForReports
    // does not hang on it.
    if (rewardedListener_) report(*rewardedListener_);
  });
}

void HouseAdNetwork::Post(std::function<void()> job) {
  {
    std::lock_guard lock(queueMutex_);
    if (stopping_) return;
    queue_.push_back(std::move(job));
    ++posted_;
    if (!worker_.joinable()) {
      // The new thread blocks on queueMutex_ until this scope ends, so workerId_ is set before the
      // first report runs.
      worker_ = std::thread([this] { WorkerLoop(); });
      workerId_ = worker_.get_id();
    }
  }
  queueChanged_.notify_all();
}

void HouseAdNetwork::WorkerLoop() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // Run unlocked, so the main thread can go on posting and a listener may itself cause a new
    // report.
    job();
    lock.lock();
    // Counted after the job has run, so done_ means delivered and not merely taken from the queue.
    ++done_;
    queueChanged_.notify_all();
    // The report's flags are read by the next frame; a sleeping loop runs it now.
    engine::FrameLoop::Wake();
  }
}

bool HouseAdNetwork::WaitForReports(double timeoutSeconds) {
  std::unique_lock lock(queueMutex_);
  // Fixed on entry: with 3 posted, a fourth report sent during the wait does not lengthen it. Jobs
  // run in order, so comparing counts is enough. Called from a report, it would wait for that same
  // report until the timeout.
  const uint64_t target = posted_;
  return queueChanged_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                [this, target] { return done_ >= target || stopping_; });
}

std::thread::id HouseAdNetwork::ReportThreadId() const {
  std::lock_guard lock(queueMutex_);
  return workerId_;
}

uint64_t HouseAdNetwork::ReportsSent() const {
  std::lock_guard lock(queueMutex_);
  return posted_;
}
