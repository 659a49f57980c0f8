#pragma once
// Stored key of the tutorial, for OnboardingManager to use.
#include <string_view>

struct OnboardingManagerKeys {
  // Integer: 1 once the tutorial was finished or skipped.
  static constexpr std::string_view PREFS_ALREADY_SAW = "onboarding-completed";
};
