#pragma once
// The picture behind the squares, one pixel per cell: completed lines flash
// across it, spreading out from the guessed cell, and a sweep rises over it
// when the marking mode changes.
#include "engine/routine.h"
#include "engine/ui/gradient.h"
#include "progress/pixel_animated_image.h"

class GameboardBackImage : public PixelAnimatedImage {
 public:
  // Set while authoring.
  float individualLayerAnimationTime = 0.5f;
  float offset = 0.15f;
  engine::Gradient color;
  engine::Gradient squareModeColor;
  engine::Gradient crossModeColor;
  float clickModeIndividualLayerAnimationTime = 0.5f;
  float clickModeOffset = 0.15f;

  // New picture of the board's size with a fresh, transparent flash layer.
  void SetImage(int width, int height) override;

  engine::Routine RowAnimation(int xStart, int y);
  engine::Routine ColumnAnimation(int x, int yStart);
  engine::RoutineHandle AnimateRow(int xStart, int y) { return StartRoutine(RowAnimation(xStart, y)); }
  engine::RoutineHandle AnimateColumn(int x, int yStart) { return StartRoutine(ColumnAnimation(x, yStart)); }
  // The sweep for square mode (true) or cross mode (false), when the image is active.
  void AnimateInputModeChange(bool square);
  engine::Routine InputModeChangeAnimation(bool square);

  engine::Color GetPixelColor(float t) const { return color.Evaluate(t); }

  const PixelLayer& pixels() const { return pixels_; }

 private:
  engine::Routine LineAnimation(bool row, int along, int across);

  PixelLayer pixels_;
};
