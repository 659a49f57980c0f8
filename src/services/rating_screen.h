#pragma once
// The panel that asks the player to rate the game: shown by a play count and
// three stored settings, counted when it appears, stopped for good after its
// maximum or once the player chose to rate. "Rate" opens the store page
// (ServiceSettings::STORE_PAGE_URL) through the engine's open-URL, which opens
// only web addresses.
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class FadeGroup;
}

class RatingScreen : public engine::Component {
 public:
  static constexpr std::string_view FIRST_KEY = "rating_first";
  static constexpr std::string_view FREQUENCY_KEY = "rating_frequency";
  static constexpr std::string_view SHOW_RATING_SCREEN = "show_rating_screen";
  static constexpr std::string_view MAX_KEY = "rating_max";
  static constexpr std::string_view TIMES_SHOWN_KEY = "rating_times_shown";
  static constexpr int DEFAULT_FIRST = 2;
  static constexpr int DEFAULT_FREQUENCY = 5;
  static constexpr int DEFAULT_MAX = 5;

  engine::Ref<engine::FadeGroup> group;
  float fadeTime = 0.24f;

  static RatingScreen* Instance() { return instance_.Get(); }
  static bool Visible() { return visible_; }

  static int First();
  static int Frequency();
  static int Max();
  static int NumberOfTimesShown();
  static bool ShowRatingScreen();
  static void SetShowRatingScreen(bool show);
  static int NumberOfPlays();

  // Shows the panel when the play count says so.
  static void CheckIfToShowScreen();
  // Whether the prompt is due at `plays` by the rule alone (first, then every
  // `frequency`; -1 every play, 0 never again).
  static bool IsDue(int plays, int first, int frequency);
  void ShowScreen();
  void Hide();
  void UpdateNumberOfTimeShown();
  static void UpdateValues(int first, int frequency, int max);
  static void ResetNumberOfPlay();
  static void ResetNumberOfTimeShown();

  void OnClicked_RateUs();
  void OnClicked_Exit();

  // When plays count and the check runs, as the scene wires it: a won level
  // (an end with true) is a play, and the check runs the next time the
  // `menuShown` event fires, so the prompt comes over the menu, never over
  // a level or its reveal.
  void CountPlays(engine::Event<bool>& levelEnded, engine::Event<>& menuShown);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Fade(float endAlpha, bool interactable);
  engine::Routine FadeRoutine(float endAlpha);

  engine::Event<bool>::Subscription levelEnded_;
  engine::Event<>::Subscription menuShown_;
  bool checkPending_ = false;

  static inline engine::Ref<RatingScreen> instance_;
  static inline bool visible_ = false;
};
