#pragma once
// The rewarded placements and what a fully watched advert grants for each.
// Screens that offer an advert call Show with their offer; the grant goes
// through the owner of what is granted, then the screen's own callback runs
// with the result (to shrink a missing amount, close a popup, hide the lose
// screen). A screen using Show must not grant the reward again.
//
//   "coins-reward"         WatchAdsCoinsReward coins        (not-enough-coins popup)
//   "ingame-hints"         WatchAdsHintsReward hints        (not-enough-hints popup)
//   "keep-playing"         one life back, the level resumes (lose screen)
//   "unlock-gallery-room"  a new gallery room               (galleries)
#include <functional>
#include <string_view>

#include "services/ads.h"

enum class RewardedOffer { CoinsReward, IngameHints, KeepPlaying, UnlockGalleryRoom };

class RewardedOffers {
 public:
  static constexpr std::string_view COINS_REWARD = "coins-reward";
  static constexpr std::string_view INGAME_HINTS = "ingame-hints";
  static constexpr std::string_view KEEP_PLAYING = "keep-playing";
  static constexpr std::string_view UNLOCK_GALLERY_ROOM = "unlock-gallery-room";

  static std::string_view Placement(RewardedOffer offer);

  // Requests the offer's advert (keep-playing through Ads::RewardedKeepPlaying).
  // Fully watched: grants, then onClosed(true); keep-playing runs onClosed
  // first and then gives the life back, as the lose screen expects. Not fully
  // watched: nothing is granted, onClosed(false).
  static void Show(RewardedOffer offer, const Ads::LoadingScreen& loadingScreen, Ads::ClosedCallback onClosed,
                   Ads::LoadedCallback onLoaded = nullptr);

  // What a fully watched advert gives, on its own (Show calls it).
  static void Grant(RewardedOffer offer);

  // A new gallery room: the galleries own the rooms, so they set this when
  // they load. Unset, the grant only logs a warning.
  static inline std::function<void()> unlockGalleryRoom;
};
