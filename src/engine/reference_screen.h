#pragma once
// The screen the game is authored for: portrait, 1080 × 1920 layout units.
// Canvases scale it to the real screen; the headless screen defaults to it.
#include "engine/math.h"

namespace engine {

inline constexpr int REFERENCE_WIDTH = 1080;
inline constexpr int REFERENCE_HEIGHT = 1920;
inline constexpr Vector2Int REFERENCE_SCREEN{REFERENCE_WIDTH, REFERENCE_HEIGHT};

}  // namespace engine
