#pragma once
// Pictures of the tutorial and the achievements drawn in code, crisp at the
// sizes they are shown: the pointing hand, a rounded outline, and a few
// small icons the UI art has no file for. White where they are to be tinted.
#include "engine/math.h"
#include "engine/texture.h"

namespace tutorial_art {

// A pointing hand, `pixels` square: surface fill, ink outline, a soft shadow
// below. The fingertip is at (0.40, 0.90) of the picture (from bottom left).
engine::SpritePtr PointingHand(int pixels);
inline constexpr engine::Vector2 HAND_TIP{0.40f, 0.90f};
// A white rounded outline, nine-sliced so it stretches to any size.
engine::SpritePtr RoundedOutline(float radius, float thickness);
// White icons on a 24-unit grid with 2-unit strokes, `pixels` square.
engine::SpritePtr GridIcon(int pixels);      // four rounded squares: sections
engine::SpritePtr SparkleIcon(int pixels);   // a four-pointed star: flawless
engine::SpritePtr MedalIcon(int pixels);     // a medal on its ribbon

}  // namespace tutorial_art
