#pragma once
// Stored keys of the daily challenges, for their classes to use.
#include <string_view>

struct DailyChallengesKeys {
  // Integer per month: bit d set when day d earned its star. The key is the
  // month itself: four-digit year, hyphen, two-digit month ("2021-03").
  static constexpr std::string_view MONTH_KEY_FORMAT = "yyyy-MM";
};

struct DailyChallengeIntroductionKeys {
  // Integer: 1 once the introduction was shown.
  static constexpr std::string_view SHOWN = "dc-intro-shown";
};
