/*
 * Passes rewarded requests to the ad manager, adding behaviour by wrapping the caller's close
 * callback. The keep-playing variant adds its reward in one wrapper, then goes through the plain
 * rewarded path, which may add a second wrapper to close the loading screen. Interstitial requests
 * just run their callback.
 */
#include "services/ads.h"

#include <memory>

#include "engine/application.h"
#include "engine/log.h"
#include "services/ads_manager.h"
#include "ui/sfx.h"

void Ads::Rewarded::Show(std::string_view placement, const LoadingScreen& loadingScreenPrefab, LoadedCallback onLoaded,
                         ClosedCallback onClosed) {
  // Development builds never wait for an advert.
  if (engine::Application::isDevelopmentBuild()) {
    // Both callbacks run before Show returns, and the loading screen is never opened.
    if (onLoaded) onLoaded(true);
    if (onClosed) onClosed(true);
    return;
  }
  if (loadingScreenPrefab) {
    LoadingScreen::Closer closeLoadingScreen = loadingScreenPrefab.Open();
    // The caller's callback is moved into the lambda before onClosed is overwritten with it, so
    // the wrapper does not call itself.
    onClosed = [callerClosed = std::move(onClosed), closeLoadingScreen](bool fullyWatched) {
      if (callerClosed) callerClosed(fullyWatched);
      closeLoadingScreen();
    };
  }
  AdsManager::ShowRewardedAds(placement, std::move(onLoaded), std::move(onClosed));
}

void Ads::RewardedKeepPlaying::Show(std::string_view placement, const LoadingScreen& loadingScreenPrefab,
                                    LoadedCallback onLoaded, ClosedCallback onClosed) {
  ClosedCallback combined = [callerClosed = std::move(onClosed)](bool fullyWatched) {
    if (callerClosed) callerClosed(fullyWatched);
    OnClosedKeepPlaying(fullyWatched);
  };
  // Wrapping here puts the reward inside the loading-screen wrapper: caller's callback, then life
  // and resume, then the screen closes.
  Rewarded::Show(placement, loadingScreenPrefab, std::move(onLoaded), std::move(combined));
}

void Ads::RewardedKeepPlaying::OnClosedKeepPlaying(bool fullyWatched) {
  if (!fullyWatched) return;
  if (restoreLifeAndResume) {
    restoreLifeAndResume();
  } else {
    engine::Log::Warning("Keep playing: no level to give a life back to (Ads::RewardedKeepPlaying::restoreLifeAndResume is not set)");
  }
  SFX::Play("revive");
}

void Ads::Interstitial::Show(const LoadingScreen& /*loadingScreenPrefab*/, std::string_view /*placement*/,
                             std::function<void()> onClosed) {
  if (onClosed) onClosed();
}
