#pragma once
// The trophy pictures, a won ("unlocked") and a not-won ("locked") one per
// month: entry m of the asset "Trophies/TrophyResoruces" is month m counted
// from January 2020. Months past the last entry show the asset's yearless
// trophy.
#include <string>
#include <string_view>
#include <vector>

#include "daily/daily_challenges.h"
#include "engine/texture.h"

class TrophyResoruces {
 public:
  static constexpr std::string_view path = "Trophies/TrophyResoruces";

  struct TrophySprite {
    std::string locked;
    std::string unlocked;
  };
  std::vector<TrophySprite> trophy;
  // For a month beyond the last entry.
  TrophySprite anyMonth;

  // Loaded on first use; null (and an error line) without the asset, tried
  // again on the next call.
  static engine::SpritePtr GetTrophySprite(DailyChallenges::DateTime month, bool isUnlocked);
  // The loaded asset, or null when it cannot be read.
  static const TrophyResoruces* Instance();
  // Forgets the loaded asset (tests).
  static void Reset();
};
