// Every key the game stores, against its literal text: a renamed constant
// would orphan the player's data.
#include <gtest/gtest.h>

#include <set>

#include "core/core_keys.h"
#include "daily/daily_challenges.h"
#include "daily/daily_keys.h"
#include "economy/economy_keys.h"
#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "events/event_keys.h"
#include "galleries/achievements_service.h"
#include "galleries/gallery_keys.h"
#include "localization/language_choice.h"
#include "progress/level_history.h"
#include "progress/onboarding_keys.h"
#include "services/service_keys.h"
#include "ui/ui_keys.h"

namespace {

// Each constant is paired with a literal typed out here, so changing a constant's value fails the
// test even if the rest of the program still agrees with itself. Placeholders such as {0} are
// compared as raw text at this point; filling them in is checked separately below.
TEST(StoredKeysTest, ConstantsHoldTheStoredTexts) {
  const std::pair<std::string_view, const char*> keys[] = {
      {GameSettings::PREFS_GAME_SETTINGS, "game-settings"},
      {LevelHistory::PREFS_COMPLETED_LEVELS, "completed-levels"},
      {GalleriesManagerKeys::EARNED_GALLERIES, "earned-galleries"},
      {GalleriesManagerKeys::SAVED_GALLERIES_PAINTINGS, "saved-galleries-paintings"},
      {DailyChallengesKeys::MONTH_KEY_FORMAT, "yyyy-MM"},
      {DailyChallengeIntroductionKeys::SHOWN, "dc-intro-shown"},
      {OnboardingManagerKeys::PREFS_ALREADY_SAW, "onboarding-completed"},
      {LocalAchievementsService::PREFS_UNLOCKED, "achievements-unlocked"},
      {NonogramEventsLoaderKeys::PREFS_LOADED_NONOGRAM_EVENTS, "loaded-nonogram-events"},
      {NonogramEventsStateKeys::PREFS_STARTED_EVENT, "started-{0}"},
      {NonogramEventsStateKeys::PREFS_EVENT_CURRENT_LEVEL_STAGE, "curlevel-{0}"},
      {NonogramEventPostcardKeys::PLAYED_COMPLETED_LEVEL_ANIMATION, "postcard-win-anim-{0},{1},{2}"},
      {ConsentScreenKeys::CONSENT_PREF_KEY, "ads-consent"},
      {LocalizationKeys::PREFS_LANGUAGE, "language"},
      {LocalSavedKeys::KEYWORDS, "keywords"},
      {LocalSavedKeys::INSTALL_ID, "install-id"},
      {LocalSavedKeys::FIRST_OPEN, "first_open_date"},
      {LocalSavedKeys::LAST_OPEN, "last_open_date"},
      {LocalSavedKeys::NUMBER_OF_PLAYS, "number_of_plays"},
      {LocalSavedKeys::NUMBER_OF_OPENS, "number_of_open"},
      {RatingScreenKeys::FIRST_KEY, "rating_first"},
      {RatingScreenKeys::FREQUENCY_KEY, "rating_frequency"},
      {RatingScreenKeys::SHOW_RATING_SCREEN, "show_rating_screen"},
      {RatingScreenKeys::MAX_KEY, "rating_max"},
      {RatingScreenKeys::TIMES_SHOWN_KEY, "rating_times_shown"},
      {VibrationManagerKeys::SAVECODE, "vibration_active"},
      {VIPManagerKeys::TODAY_PREFS, "VIP_FIRST_TIME_OPEN"},
      {LevelStateStoreKeys::PREFS_LEVELS_IN_PLAY, "levels-in-play"},
  };
  std::set<std::string_view> distinct;
  for (auto [constant, text] : keys) {
    // The left side is a string_view, so this compares characters. Two plain const char* values
    // would compare addresses instead.
    EXPECT_EQ(constant, text);
    // insert reports false when an equal text is already in the set, so two constants sharing one
    // text fail here even though both match their literals. They would otherwise address the same
    // stored entry.
    EXPECT_TRUE(distinct.insert(constant).second) << "used twice: " << text;
  }
  // The separator is a control character that none of the texts in the table contains.
  EXPECT_EQ(Prefs::NESTED_SEPARATOR, '\x1f');
  EXPECT_EQ(Prefs::FormatKey(NonogramEventsStateKeys::PREFS_STARTED_EVENT, {3}), "started-3");
}

TEST(StoredKeysTest, FormatKeysAsTheyAreStored) {
  using namespace std::chrono;
  // These keys are built at run time, so the table owns them as strings instead of viewing them.
  // The dates show that the day drops out and the month is padded to two digits: 9 April 2025
  // gives "2025-04". The formatted ones show that large numbers get no grouping, that zero is
  // written as "0", and that {12, 0, 3} fills the placeholders in order.
  const std::pair<std::string, const char*> keys[] = {
      {DailyChallenges::GenerateSaveCode(year{2021} / March / 1), "2021-03"},
      {DailyChallenges::GenerateSaveCode(year{2020} / December / 31), "2020-12"},
      {DailyChallenges::GenerateSaveCode(year{2025} / April / 9), "2025-04"},
      {Prefs::FormatKey(NonogramEventsStateKeys::PREFS_STARTED_EVENT, {1234567}), "started-1234567"},
      {Prefs::FormatKey(NonogramEventsStateKeys::PREFS_EVENT_CURRENT_LEVEL_STAGE, {0}), "curlevel-0"},
      {Prefs::FormatKey(NonogramEventPostcardKeys::PLAYED_COMPLETED_LEVEL_ANIMATION, {12, 0, 3}),
       "postcard-win-anim-12,0,3"},
  };
  for (const auto& [key, text] : keys) EXPECT_EQ(key, text);
}

}  // namespace
