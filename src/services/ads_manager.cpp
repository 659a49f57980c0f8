#include "services/ads_manager.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "services/sdk_constants.h"

// One rewarded request. The network can report a close and the wait can
// also run out for the same request; the caller hears only the first answer,
// so a loading screen closed with it is never closed twice.
struct AdsManager::Request {
  explicit Request(ClosedCallback callback) : onClosed(std::move(callback)) {}
  void Answer(bool fullyWatched) {
    if (answered) return;
    answered = true;
    if (onClosed) onClosed(fullyWatched);
  }
  ClosedCallback onClosed;
  bool answered = false;
};

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void AdsManager::Init() {
  if (activeInstance_) return;
  engine::Node* node = engine::Node::Create(std::string(NODE_NAME));
  engine::Node::DontDestroyOnLoad(node);
  AdsManager* manager = node->AddComponent<AdsManager>();
  activeInstance_ = manager;
  manager->Register();
}

void AdsManager::Register() {
  AdNetwork& network = AdNetwork::Current();
  network.SetRewardedVideoCallbacks(this);
  network.SetInterstitialCallbacks(this);
  network.SetBannerCallbacks(this);
  network.SetSmartBanners(false);
  registeredWith_ = &network;
}

void AdsManager::Unregister() {
  // The network may have been replaced (and destroyed) since we registered.
  if (registeredWith_ && AdNetwork::IsCurrent(registeredWith_)) {
    registeredWith_->SetRewardedVideoCallbacks(nullptr);
    registeredWith_->SetInterstitialCallbacks(nullptr);
    registeredWith_->SetBannerCallbacks(nullptr);
  }
  registeredWith_ = nullptr;
}

AdsManager::~AdsManager() { Unregister(); }

void AdsManager::OnDestroy() {
  Unregister();
  if (activeInstance_.Get() == this) activeInstance_.Reset();
}

void AdsManager::Log(std::string_view log) {
  engine::Log::Info(std::string(SDKConstants::LogID::ADS) + std::string(log));
}

void AdsManager::ShowRewardedAds(std::string_view placementName, LoadedCallback onLoaded, ClosedCallback onClosed) {
  AdsManager* manager = activeInstance();
  if (!manager) {
    // Start-up did not create the manager: nobody could deliver the report.
    engine::Log::Error(std::string(SDKConstants::LogID::ADS) +
                       "No ad manager; AdsManager::Init must run at start-up. Rewarded request for \"" +
                       std::string(placementName) + "\" answered false");
    if (onLoaded) onLoaded(false);
    if (onClosed) onClosed(false);
    return;
  }
  if (!AdNetwork::Current().CanShow(AdNetwork::REWARDED_VIDEO, placementName)) {
    Log("Cannot show a rewarded video for placement " + std::string(placementName));
    if (onLoaded) onLoaded(false);
    if (onClosed) onClosed(false);
    return;
  }
  auto request = std::make_shared<Request>(std::move(onClosed));
  manager->StartRoutine(manager->ShowRewardedRoutine(std::string(placementName), std::move(onLoaded), request));
}

engine::Routine AdsManager::ShowRewardedRoutine(std::string placementName, LoadedCallback onLoaded,
                                                std::shared_ptr<Request> request) {
  // Any earlier receiver is dropped.
  SetOnRewardedVideoClosed([request](bool fullyWatched) { request->Answer(fullyWatched); });
  AdNetwork::Current().Show(AdNetwork::REWARDED_VIDEO, placementName);

  float waited = 0;
  while (!AdNetwork::Current().IsLoaded(AdNetwork::REWARDED_VIDEO) && waited < SDKConstants::Ads::ADS_WAIT_TIMEOUT) {
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
  }

  const bool loaded = AdNetwork::Current().IsLoaded(AdNetwork::REWARDED_VIDEO);
  if (onLoaded) onLoaded(loaded);
  // The close report answers the request.
  if (loaded || finishedRewarded_.load()) co_return;

  AdNetwork::Current().Hide(AdNetwork::REWARDED_VIDEO);
  request->Answer(false);
}

void AdsManager::Update() {
  // A report sent before this step is taken in this step, whichever thread
  // won the race: the frame that answers a request is always the same one.
  if (registeredWith_ && AdNetwork::IsCurrent(registeredWith_)) registeredWith_->SettleReports();
  if (finishedRewarded_.exchange(false)) {
    const bool watched = watchedFullAd_.load();
    // A copy: the callback may start a new request, which replaces the receiver.
    if (ClosedCallback receiver = onRewardedVideoClosed_) receiver(watched);
    Log("CALLED ON FINISH REWARDED");
  }
  if (finishedInterstitial_.exchange(false)) {
    if (std::function<void()> receiver = onInterstitialClosed_) receiver();
    Log("CALLED ON FINISH INTERSTITIAL");
  }
}

// --- Reports, on the network's thread: set flags and log, nothing else. ---

void AdsManager::SetRewardedReport(bool finished) {
  // The result first: the per-frame step reads it once it sees the flag.
  watchedFullAd_.store(finished);
  finishedRewarded_.store(true);
  Log(std::string("FINISHED REWARDED, WATCHED: ") + TrueFalse(finished));
}

void AdsManager::SetInterstitialReport(std::string_view what) {
  finishedInterstitial_.store(true);
  Log("FINISHED INTERSTITIAL: " + std::string(what));
}

void AdsManager::onRewardedVideoLoaded(bool precache) {
  Log(std::string("Rewarded Loaded: precache ") + TrueFalse(precache));
}
void AdsManager::onRewardedVideoFailedToLoad() { Log("Rewarded failed to load"); }
void AdsManager::onRewardedVideoShowFailed() { SetRewardedReport(false); }
void AdsManager::onRewardedVideoShown() {}
void AdsManager::onRewardedVideoFinished(double /*amount*/, std::string /*name*/) { Log("Rewarded Finished"); }
void AdsManager::onRewardedVideoClosed(bool finished) { SetRewardedReport(finished); }
void AdsManager::onRewardedVideoExpired() { Log("Rewarded expired"); }
void AdsManager::onRewardedVideoClicked() { Log("Rewarded clicked"); }

void AdsManager::onInterstitialLoaded(bool /*isPrecache*/) {}
void AdsManager::onInterstitialFailedToLoad() { SetInterstitialReport("Interstitial FailedToLoad"); }
void AdsManager::onInterstitialShowFailed() { SetInterstitialReport("Interstitial ShowFailed"); }
void AdsManager::onInterstitialShown() {}
void AdsManager::onInterstitialClosed() { SetInterstitialReport("Interstitial Closed"); }
void AdsManager::onInterstitialClicked() {}
void AdsManager::onInterstitialExpired() {}

void AdsManager::onBannerLoaded(int /*height*/, bool /*isPrecache*/) { Log("BannerLoaded"); }
void AdsManager::onBannerFailedToLoad() { Log("BannerFailedToLoad"); }
void AdsManager::onBannerShown() { Log("BannerShown"); }
void AdsManager::onBannerClicked() { Log("BannerClicked"); }
void AdsManager::onBannerExpired() { Log("BannerExpired"); }
