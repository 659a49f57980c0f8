#pragma once
// The game's 22 achievements: the name each has in the game, the identifier
// the achievements service knows it by, the counter it follows and the value
// that unlocks it, and how the achievements screen shows it.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class AchievementCounter : int32_t {
  None = 0,  // reported on an event (the daily coin reward), not by a count
  CompletedSections,
  FlawlessCompletedSections,
  CompletedPortraits,
  DailyChallengesScore,
  TrophiesEarnedCount,
};

struct Achievement {
  std::string_view name;  // SectionsSolved10
  // The service's identifier: 16 characters, configuration of this game.
  std::string_view id;
  AchievementCounter counter;
  int threshold;
  // Texts of the achievements screen (ids of the translation table).
  std::string_view titleId;
  std::string_view descriptionId;
};

class Achievements {
 public:
  static constexpr size_t COUNT = 22;
  static const std::array<Achievement, COUNT>& All();
  static const Achievement* ByName(std::string_view name);
  static const Achievement* ById(std::string_view id);
  // The counter's value now, from the settings record; nothing for None.
  static std::optional<int> CounterValue(AchievementCounter counter);
};
