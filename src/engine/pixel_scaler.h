#pragma once
// Scales and tints a part of a picture into ARGB words, top row first: the
// software renderer's ready-made copies and its one-off scaled draws. Kept
// apart from the renderer so the fast loops can be checked pixel for pixel
// against the plain per-pixel formula.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine::pixel_scaler {

struct Job {
  const Color32* pixels = nullptr;  // the picture, bottom row first
  int textureWidth = 0, textureHeight = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle, rows counted from the top
  int w = 0, h = 0;                    // size of the whole scaled copy
  uint32_t tint = 0xFFFFFFFFu;         // ARGB multiplier
  bool bilinear = false;
  bool flipX = false, flipY = false;
};

// Pixels x0..x0+width, y0..y0+height of the copy (rows from the top) into
// `out` (`width` words a row). Returns every pixel ANDed: its top byte is
// 0xFF when all are opaque.
uint32_t ScaleInto(const Job& job, int x0, int y0, int width, int height, uint32_t* out);

// True when every column of the copy holds the same words (a one-texel-wide
// source: a gradient strip stretched across the screen; or one colour: a
// panel's stretched middle), so its first column stands for all of them.
bool SameInEveryColumn(const Job& job);

// The whole copy before its tint: four floats a pixel (r, g, b, a) that
// TintInto multiplies by a tint, giving ScaleInto's words for that tint. A
// small picture whose colour eases from one to another (a square filling)
// is then resampled once, not on every frame of the change. `job.tint` is
// not used.
void UntintedInto(const Job& job, std::vector<float>& lanes);
// Pixels x0..x0+width, y0..y0+height of such a copy `copyWidth` pixels wide,
// tinted, as ScaleInto would give them; returns them ANDed likewise.
uint32_t TintInto(const std::vector<float>& lanes, int copyWidth, uint32_t tint, int x0, int y0, int width, int height,
                  uint32_t* out);

}  // namespace engine::pixel_scaler
