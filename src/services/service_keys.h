#pragma once
// Stored keys of the platform services, for their classes to use.
#include <string_view>

// ConsentScreen::CONSENT_PREF_KEY holds the same text.
struct ConsentScreenKeys {
  // Integer: 1 accepted, 0 declined, absent while never asked.
  static constexpr std::string_view CONSENT_PREF_KEY = "ads-consent";
};

// The keys of SDKConstants.LocalSaved, and the ad network's test group.
struct LocalSavedKeys {
  // Texts: dates of the first and of the latest start.
  static constexpr std::string_view FIRST_OPEN = "first_open_date";
  static constexpr std::string_view LAST_OPEN = "last_open_date";
  // Integers: play count read by the rating prompt; app opens (read only).
  static constexpr std::string_view NUMBER_OF_PLAYS = "number_of_plays";
  static constexpr std::string_view NUMBER_OF_OPENS = "number_of_open";
  // Text: test-group name handed to the ad network; "default" when absent.
  // Nothing in the game writes it.
  static constexpr std::string_view KEYWORDS = "keywords";
  // Text: this install's id for attribution and analytics, made once.
  static constexpr std::string_view INSTALL_ID = "install-id";
};

// RatingScreen holds the same texts.
struct RatingScreenKeys {
  static constexpr std::string_view FIRST_KEY = "rating_first";
  static constexpr std::string_view FREQUENCY_KEY = "rating_frequency";
  // Integer: 1, or absent, while the prompt may be shown.
  static constexpr std::string_view SHOW_RATING_SCREEN = "show_rating_screen";
  // Our own names for the two further counters of the prompt.
  static constexpr std::string_view MAX_KEY = "rating_max";
  static constexpr std::string_view TIMES_SHOWN_KEY = "rating_times_shown";
};
