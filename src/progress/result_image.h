#pragma once
// The win effect: the solved picture spreads over the board in square rings
// from the last guessed cell, each cell flashing white before it takes its colour.
#include "core/level.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "progress/pixel_animated_image.h"

class ResultImage : public PixelAnimatedImage {
 public:
  float individualLayerAnimationTime = 0.5f;
  float offset = 0.15f;

  // Starts the reveal; callers wait on the handle.
  engine::RoutineHandle ShowResult(const Level& level, engine::Vector2Int center);
  engine::Routine ShowResultRoutine(Level level, engine::Vector2Int center);
  // Transparent to white over the first half of t, white to the colour over the second.
  static engine::Color GetPixelColor(engine::Color finalColor, float t);
  // Makes an existing, non-empty layer transparent.
  void ClearImage();

  const PixelLayer& pixels() const { return pixels_; }

 private:
  PixelLayer pixels_;
};
