#pragma once
// The small facade that screens call for adverts. Rewarded requests go to
// the ad manager; interstitials are continuation points only: the game shows
// none, so their callback runs at once.
//
//   Ads::RewardedKeepPlaying().Show("keep-playing", loadingScreen, nullptr,
//                                   [](bool fullyWatched) { ... });
//
// Every rewarded request ends with onClosed(fullyWatched), exactly once; a
// loading screen passed in is shown for the duration of the request and
// closed right after onClosed. onLoaded is optional and says whether an
// advert was ready.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/object.h"
#include "engine/template.h"

class Ads {
 public:
  using LoadedCallback = std::function<void(bool loaded)>;
  using ClosedCallback = std::function<void(bool fullyWatched)>;

  // What a request shows while it waits for the advert: a popup template.
  // Opening it makes a copy and returns how to close that copy. Any template
  // of a component with Close() will do (the game's popups); the copy is made
  // at the top level of the scene, as popups are.
  class LoadingScreen {
   public:
    using Closer = std::function<void()>;
    using Opener = std::function<Closer()>;

    LoadingScreen() = default;
    LoadingScreen(std::nullptr_t) {}                             // NOLINT: "no loading screen"
    LoadingScreen(Opener open) : open_(std::move(open)) {}      // NOLINT: implicit on purpose
    template <typename Popup>
      requires requires(Popup* p) { p->Close(); }
    LoadingScreen(const engine::Template<Popup>& prefab) {       // NOLINT: implicit on purpose
      if (!prefab) return;
      open_ = [prefab]() -> Closer {
        engine::Ref<Popup> copy = prefab.Instantiate(nullptr);
        return [copy] {
          if (Popup* p = copy.Get()) p->Close();
        };
      };
    }

    explicit operator bool() const { return static_cast<bool>(open_); }
    // Shows a copy; the result closes it (a no-op when there is nothing to show).
    Closer Open() const {
      Closer close = open_ ? open_() : Closer();
      return close ? close : Closer([] {});
    }

   private:
    Opener open_;
  };

  class IRewardedAds {
   public:
    virtual ~IRewardedAds() = default;
    virtual void Show(std::string_view placement, const LoadingScreen& loadingScreenPrefab, LoadedCallback onLoaded,
                      ClosedCallback onClosed) = 0;
  };

  class Rewarded : public IRewardedAds {
   public:
    void Show(std::string_view placement, const LoadingScreen& loadingScreenPrefab, LoadedCallback onLoaded,
              ClosedCallback onClosed) override;
  };

  // The lose screen's continue: a fully watched advert gives a life back and
  // resumes the level, after the caller's own callback.
  class RewardedKeepPlaying : public Rewarded {
   public:
    void Show(std::string_view placement, const LoadingScreen& loadingScreenPrefab, LoadedCallback onLoaded,
              ClosedCallback onClosed) override;
    // When true: the life and the resume (restoreLifeAndResume), then the sound "revive".
    static void OnClosedKeepPlaying(bool fullyWatched);

    // Gives back one life and resumes the level: the level play controller
    // owns both, so it sets this at start-up, as
    //   [] { LevelManager::RestoreLives(1); LevelManager::ResumeGame(); }
    // Unset, a watched continue only logs a warning.
    static inline std::function<void()> restoreLifeAndResume;
  };

  class Interstitial {
   public:
    static constexpr std::string_view GAME_OVER = "game-over-interstitial";
    static constexpr std::string_view NEW_GAME = "new-game-interstitial";
    static constexpr std::string_view RESTART_LEVEL = "restart-level-interstitial";

    // No interstitial is shown and the loading screen stays closed: onClosed
    // runs before this returns, when given.
    static void Show(const LoadingScreen& loadingScreenPrefab, std::string_view placement = GAME_OVER,
                     std::function<void()> onClosed = nullptr);
  };
};
