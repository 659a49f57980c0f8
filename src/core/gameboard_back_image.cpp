/*
 * Paints timed colour flashes over the board in pixel layers with one pixel per square. Line
 * flashes share the lasting layer that SetImage makes, while each input mode sweep has a layer of
 * its own. The routines write colours, mark the image dirty and wait for the next frame.
 */
#include "core/gameboard_back_image.h"

#include <algorithm>
#include <cstdlib>

#include "engine/time.h"

void GameboardBackImage::SetImage(int width, int height) {
  PixelAnimatedImage::SetImage(width, height);
  if (pixels_) DisposePixelLayer(pixels_);
  pixels_ = CreatePixelLayer();
  SetDirty();
  ShowPicture();
}

engine::Routine GameboardBackImage::RowAnimation(int xStart, int y) { return LineAnimation(true, xStart, y); }

engine::Routine GameboardBackImage::ColumnAnimation(int x, int yStart) { return LineAnimation(false, yStart, x); }

// `start` is the guessed cell's coordinate along the line, `line` the line's index.
engine::Routine GameboardBackImage::LineAnimation(bool row, int start, int line) {
  // Keeps the layer the flash began with, so it does not paint into one that SetImage puts in
  // pixels_ later.
  const PixelLayer layer = pixels_;
  const int W = Width();
  const int H = Height();
  const int length = row ? W : H;
  const float L = individualLayerAnimationTime;
  const float D = L * offset;
  // Lasts until the farthest square is done. With length 10 and start 7 the larger distance is 7,
  // so T is 7D + L: square 0 starts at 7D and ends exactly at T.
  const float T = D * static_cast<float>(std::max(length - start, start)) + L;
  float elapsed = 0;
  while (elapsed < T) {
    elapsed += engine::Time::deltaTime();
    // The layer is replaced when a new level is built; this flash then has nothing left to paint.
    if (layer && layer->size() == static_cast<size_t>(W) * static_cast<size_t>(H)) {
      for (int k = 0; k < length; ++k) {
        const int x = row ? k : line;
        const int y = row ? line : k;
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        const float progress = IntervalProgress(D * static_cast<float>(std::abs(k - start)), L, elapsed);
        (*layer)[static_cast<size_t>(FlattenIndex(x, y, W))] = GetPixelColor(progress);
      }
      SetDirty();
    }
    co_await engine::NextFrame{};
  }
}

void GameboardBackImage::AnimateInputModeChange(bool square) {
  if (!isActiveAndEnabled()) return;
  StartRoutine(InputModeChangeAnimation(square));
}

engine::Routine GameboardBackImage::InputModeChangeAnimation(bool square) {
  if (!resultTexture()) co_return;
  const int W = Width();
  const int H = Height();
  PixelLayer layer = CreatePixelLayer();
  const engine::Gradient& gradient = square ? squareModeColor : crossModeColor;
  const float L = clickModeIndividualLayerAnimationTime;
  const float D = L * clickModeOffset;
  // The sweep rises row by row; its length follows the picture's width, as the boards are square.
  const float T = D * static_cast<float>(W) + L;
  float elapsed = 0;
  while (elapsed < T) {
    elapsed += engine::Time::deltaTime();
    if (layer->size() == static_cast<size_t>(W) * static_cast<size_t>(H)) {
      for (int y = 0; y < H; ++y) {
        // One colour serves the whole row, and each row starts D after the one below: row 4 begins
        // at 4D.
        const engine::Color c = gradient.Evaluate(IntervalProgress(D * static_cast<float>(y), L, elapsed));
        for (int x = 0; x < W; ++x) (*layer)[static_cast<size_t>(FlattenIndex(x, y, W))] = c;
      }
      SetDirty();
    }
    co_await engine::NextFrame{};
  }
  // The layer belongs to this sweep alone, so overlapping sweeps do not overwrite each other's
  // pixels.
  DisposePixelLayer(layer);
}
