#pragma once
// Enumerations shared by every subsystem of the game. A leaf: it includes no
// other game header, so any folder may take these without taking a subsystem.
#include <cstdint>

enum class GameState : int32_t { Playing = 0, Paused = 1, NoGame = 2 };

enum class GameMode : int32_t { Default = 0, DailyChallenge = 1, Event = 2 };

enum class LevelDifficulty : int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

// A solution square is filled, an empty square crossed.
enum class SquareFill : int32_t { Square = 0, Cross = 1 };

// Quadrants of a painting, as a bit set. Main-mode sections are solved in
// exactly this order, so a painting's completed set is 0, 1, 3, 7 or 15.
enum class PortraitSection : int32_t {
  None = 0,
  LowerLeft = 1,
  UpperLeft = 2,
  UpperRight = 4,
  LowerRight = 8,
  All = 15,
};

constexpr PortraitSection operator|(PortraitSection a, PortraitSection b) {
  return static_cast<PortraitSection>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr PortraitSection operator&(PortraitSection a, PortraitSection b) {
  return static_cast<PortraitSection>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool HasSection(PortraitSection set, PortraitSection s) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(s)) != 0;
}
