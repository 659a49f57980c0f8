/*
 * Maps each rewarded offer to its advert placement and hands out the reward once the advert was
 * fully watched. Show picks the advert type; for most offers it wraps the caller's callback so
 * that Grant runs first, while keep-playing leaves the reward to its own advert class. Grant can
 * also be called directly, and then pays without any advert.
 */
#include "services/rewarded_offers.h"

#include <string>

#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "engine/log.h"

std::string_view RewardedOffers::Placement(RewardedOffer offer) {
  switch (offer) {
    case RewardedOffer::CoinsReward: return COINS_REWARD;
    case RewardedOffer::IngameHints: return INGAME_HINTS;
    case RewardedOffer::KeepPlaying: return KEEP_PLAYING;
    case RewardedOffer::UnlockGalleryRoom: return UNLOCK_GALLERY_ROOM;
  }
  // Reached only by a value outside the four offers, which gets an empty name.
  return {};
}

void RewardedOffers::Grant(RewardedOffer offer) {
  switch (offer) {
    case RewardedOffer::CoinsReward:
      // The one way coins are added: a bad tuning value is refused there, and the sum cannot overflow.
      CoinsManager::Add(GameSettings::WatchAdsCoinsReward());
      return;
    case RewardedOffer::IngameHints:
      GameSettings::SetHints(GameSettings::Hints() + GameSettings::WatchAdsHintsReward());
      return;
    case RewardedOffer::KeepPlaying:
      // Show does not come through here for keep-playing; this case serves direct calls to Grant,
      // and true stands for a fully watched advert.
      Ads::RewardedKeepPlaying::OnClosedKeepPlaying(true);
      return;
    case RewardedOffer::UnlockGalleryRoom:
      if (unlockGalleryRoom) {
        unlockGalleryRoom();
      } else {
        engine::Log::Warning("Unlock gallery room: no galleries to add a room to (RewardedOffers::unlockGalleryRoom is not set)");
      }
      return;
  }
}

void RewardedOffers::Show(RewardedOffer offer, const Ads::LoadingScreen& loadingScreen, Ads::ClosedCallback onClosed,
                          Ads::LoadedCallback onLoaded) {
  const std::string_view placement = Placement(offer);
  // This offer must not take the path below, which would grant before the caller's callback.
  if (offer == RewardedOffer::KeepPlaying) {
    // The life comes back in OnClosedKeepPlaying, after the caller's callback.
    Ads::RewardedKeepPlaying().Show(placement, loadingScreen, std::move(onLoaded), std::move(onClosed));
    return;
  }
  Ads::Rewarded().Show(placement, loadingScreen, std::move(onLoaded),
                       [offer, callerClosed = std::move(onClosed)](bool fullyWatched) {
                         // Granting first lets the caller's callback see the new coin or hint
                         // amount, for example to work out what is still missing. The callback may
                         // be null.
                         if (fullyWatched) Grant(offer);
                         if (callerClosed) callerClosed(fullyWatched);
                       });
}
