#include "engine/pixel_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixel_scaler {

namespace {

uint8_t To8(float f) {
  f = f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
  return static_cast<uint8_t>(f * 255.f + 0.5f);
}

// A byte as the float the colour maths uses (byte / 255), without dividing per pixel.
const std::array<float, 256>& ByteToFloat() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>(i) / 255.f;
    return t;
  }();
  return table;
}

struct Tint {
  float r, g, b, a;
  explicit Tint(uint32_t argb)
      : r(static_cast<float>((argb >> 16) & 0xFF) / 255.f),
        g(static_cast<float>((argb >> 8) & 0xFF) / 255.f),
        b(static_cast<float>(argb & 0xFF) / 255.f),
        a(static_cast<float>(argb >> 24) / 255.f) {}
  uint32_t Pack(float cr, float cg, float cb, float ca) const {
    return (uint32_t{To8(ca * a)} << 24) | (uint32_t{To8(cr * r)} << 16) | (uint32_t{To8(cg * g)} << 8) |
           To8(cb * b);
  }
};

// Where a copy's pixel centre falls in the source, along one axis: the
// same float expression for every pixel, so a copy made in parts equals one
// made whole.
float SourceCoordinate(int start, int i, float scale) {
  return static_cast<float>(start) + (static_cast<float>(i) + 0.5f) * scale;
}

uint32_t ScalePoint(const Job& k, int x0, int y0, int width, int height, uint32_t* out) {
  const auto& f = ByteToFloat();
  const Tint tint(k.tint);
  const float scaleX = static_cast<float>(k.sw) / static_cast<float>(k.w);
  const float scaleY = static_cast<float>(k.sh) / static_cast<float>(k.h);
  std::vector<int> columns(static_cast<size_t>(width));
  for (int x = x0; x < x0 + width; ++x) {
    const int sx = k.flipX ? k.w - 1 - x : x;
    columns[static_cast<size_t>(x - x0)] =
        std::clamp(static_cast<int>(std::floor(SourceCoordinate(k.sx, sx, scaleX))), k.sx, k.sx + k.sw - 1);
  }
  uint32_t allAlpha = 0xFF000000u;
  int previousRow = -1;
  for (int y = y0; y < y0 + height; ++y) {
    const int sy = k.flipY ? k.h - 1 - y : y;
    const int ty = std::clamp(static_cast<int>(std::floor(SourceCoordinate(k.sy, sy, scaleY))), k.sy, k.sy + k.sh - 1);
    uint32_t* row = out + static_cast<size_t>(y - y0) * static_cast<size_t>(width);
    if (ty == previousRow) {
      // An upscale repeats source rows: the same words again.
      std::memcpy(row, row - width, static_cast<size_t>(width) * sizeof(uint32_t));
      continue;
    }
    previousRow = ty;
    const Color32* source = k.pixels + static_cast<size_t>(k.textureHeight - 1 - ty) * static_cast<size_t>(k.textureWidth);
    int lastColumn = -1;
    uint32_t word = 0;
    for (int i = 0; i < width; ++i) {
      const int tx = columns[static_cast<size_t>(i)];
      if (tx != lastColumn) {
        lastColumn = tx;
        const Color32 c = source[tx];
        word = tint.Pack(f[c.r], f[c.g], f[c.b], f[c.a]);
        allAlpha &= word;
      }
      row[i] = word;
    }
  }
  return allAlpha;
}

struct Axis {
  int i0, i1;
  float t, oneMinusT;
  bool operator==(const Axis& o) const { return i0 == o.i0 && i1 == o.i1 && t == o.t; }
};

// Bilinear between texel centres, kept inside the source rectangle.
Axis BilinearAxis(int start, int length, int i, float scale) {
  const float fc = SourceCoordinate(start, i, scale) - 0.5f;
  int i0 = static_cast<int>(std::floor(fc));
  const float t = fc - static_cast<float>(i0);
  const int i1 = std::clamp(i0 + 1, start, start + length - 1);
  i0 = std::clamp(i0, start, start + length - 1);
  // Both taps on one texel (an edge, a one-texel source): its whole weight,
  // exactly, so every such pixel along the axis is the same computation and
  // a one-column source gives one word a row (SameInEveryColumn).
  if (i0 == i1) return Axis{i0, i1, 0.f, 1.f};
  return Axis{i0, i1, t, 1 - t};
}

// The one colour of the whole source rectangle, if it has only one.
bool FlatSource(const Job& k, Color32& colour) {
  const size_t stride = static_cast<size_t>(k.textureWidth);
  const Color32* first = k.pixels + static_cast<size_t>(k.textureHeight - 1 - k.sy) * stride + k.sx;
  colour = *first;
  // Most sources are not flat and differ at a corner or the middle (a
  // rounded mask's corner, a text picture's clear margin around its
  // letters): those few texels first, before a scan of every one.
  auto at = [&](int x, int y) { return k.pixels[static_cast<size_t>(k.textureHeight - 1 - y) * stride + x]; };
  const int right = k.sx + k.sw - 1, bottom = k.sy + k.sh - 1;
  if (!(at(right, k.sy) == colour) || !(at(k.sx, bottom) == colour) || !(at(right, bottom) == colour) ||
      !(at(k.sx + k.sw / 2, k.sy + k.sh / 2) == colour))
    return false;
  for (int y = k.sy; y < k.sy + k.sh; ++y) {
    const Color32* row = k.pixels + static_cast<size_t>(k.textureHeight - 1 - y) * stride + k.sx;
    for (int x = 0; x < k.sw; ++x)
      if (!(row[x] == colour)) return false;
  }
  return true;
}

uint32_t FlatWord(const Tint& tint, Color32 c) {
  const auto& f = ByteToFloat();
  return c.a == 0 ? tint.Pack(0, 0, 0, 0) : tint.Pack(f[c.r], f[c.g], f[c.b], f[c.a]);
}

#if defined(__SSE2__)
// A texel's channels as the floats of ByteToFloat (byte / 255, the same
// correctly rounded division), one lane each: r, g, b, a.
inline __m128 TexelLanes(Color32 c) {
  uint32_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bits)), zero), zero);
  return _mm_div_ps(_mm_cvtepi32_ps(lanes), _mm_set1_ps(255.f));
}

// The weighted mean of four texels, untinted: the same products, sums (in
// the same order) and division as the formula, four channels at once; the
// alpha lane is the summed alpha itself.
inline __m128 BlendColour(Color32 p00, Color32 p10, Color32 p01, Color32 p11, float a00, float a10, float a01,
                          float a11, float alpha) {
  __m128 sum = _mm_mul_ps(TexelLanes(p00), _mm_set1_ps(a00));
  sum = _mm_add_ps(sum, _mm_mul_ps(TexelLanes(p10), _mm_set1_ps(a10)));
  sum = _mm_add_ps(sum, _mm_mul_ps(TexelLanes(p01), _mm_set1_ps(a01)));
  sum = _mm_add_ps(sum, _mm_mul_ps(TexelLanes(p11), _mm_set1_ps(a11)));
  const __m128 alphaLanes = _mm_set1_ps(alpha);
  __m128 colour = _mm_div_ps(sum, alphaLanes);
  const __m128 alphaMask = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  return _mm_or_ps(_mm_and_ps(alphaMask, alphaLanes), _mm_andnot_ps(alphaMask, colour));
}

// An untinted colour's tinted word: the product and rounding of Tint::Pack
// on each channel, four channels at once, so the same word.
inline uint32_t TintedWord(__m128 colour, __m128 tintLanes) {
  __m128 v = _mm_mul_ps(colour, tintLanes);
  v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.f));
  v = _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.f)), _mm_set1_ps(0.5f));
  // r, g, b, a lanes to the ARGB word's bytes (b, g, r, a in memory).
  const __m128i bytes = _mm_shuffle_epi32(_mm_cvttps_epi32(v), _MM_SHUFFLE(3, 0, 1, 2));
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
}

// The weighted mean of four texels and its tinted word.
inline uint32_t BlendTexels(Color32 p00, Color32 p10, Color32 p01, Color32 p11, float a00, float a10, float a01,
                            float a11, float alpha, __m128 tintLanes) {
  return TintedWord(BlendColour(p00, p10, p01, p11, a00, a10, a01, a11, alpha), tintLanes);
}
#endif

uint32_t ScaleBilinear(const Job& k, int x0, int y0, int width, int height, uint32_t* out) {
  const auto& f = ByteToFloat();
  const Tint tint(k.tint);
#if defined(__SSE2__)
  const __m128 tintLanes = _mm_setr_ps(tint.r, tint.g, tint.b, tint.a);
#endif
  // A flat source (the middle of a stretched panel): every pixel is the
  // four-equal-texels case below, so the whole copy is one word.
  if (Color32 colour; FlatSource(k, colour)) {
    const uint32_t word = FlatWord(tint, colour);
    std::fill(out, out + static_cast<size_t>(width) * static_cast<size_t>(height), word);
    return 0xFF000000u & word;
  }
  const float scaleX = static_cast<float>(k.sw) / static_cast<float>(k.w);
  const float scaleY = static_cast<float>(k.sh) / static_cast<float>(k.h);
  std::vector<Axis> columns(static_cast<size_t>(width));
  for (int x = x0; x < x0 + width; ++x)
    columns[static_cast<size_t>(x - x0)] = BilinearAxis(k.sx, k.sw, k.flipX ? k.w - 1 - x : x, scaleX);
  uint32_t allAlpha = 0xFF000000u;
  Axis previous{-1, -1, -1.f, 0.f};
  Color32 flatTexel;
  bool haveFlat = false;
  uint32_t flatWord = 0;
  for (int y = y0; y < y0 + height; ++y) {
    const Axis v = BilinearAxis(k.sy, k.sh, k.flipY ? k.h - 1 - y : y, scaleY);
    uint32_t* row = out + static_cast<size_t>(y - y0) * static_cast<size_t>(width);
    if (v == previous) {
      std::memcpy(row, row - width, static_cast<size_t>(width) * sizeof(uint32_t));
      continue;
    }
    previous = v;
    const size_t stride = static_cast<size_t>(k.textureWidth);
    const Color32* row0 = k.pixels + static_cast<size_t>(k.textureHeight - 1 - v.i0) * stride;
    const Color32* row1 = k.pixels + static_cast<size_t>(k.textureHeight - 1 - v.i1) * stride;
    for (int i = 0; i < width; ++i) {
      const Axis& u = columns[static_cast<size_t>(i)];
      if (i > 0 && u == columns[static_cast<size_t>(i - 1)]) {
        // The same texels and weights as the pixel before (a one-column
        // source, such as a gradient strip stretched across the screen).
        row[i] = row[i - 1];
        continue;
      }
      const Color32 p00 = row0[u.i0], p10 = row0[u.i1], p01 = row1[u.i0], p11 = row1[u.i1];
      if (p00 == p10 && p00 == p01 && p00 == p11) {
        // Four equal texels (flat art, the middle of a stretched panel): the
        // weighted mean below is that texel to within a few float steps, and
        // a byte product never lies that close to a rounding edge, so the
        // word is the texel's own, as point sampling gives it.
        if (!(p00 == flatTexel) || !haveFlat) {
          flatTexel = p00;
          haveFlat = true;
          flatWord = FlatWord(tint, p00);
        }
        row[i] = flatWord;
        allAlpha &= flatWord;
        continue;
      }
      const float w00 = u.oneMinusT * v.oneMinusT, w10 = u.t * v.oneMinusT, w01 = u.oneMinusT * v.t, w11 = u.t * v.t;
      // Colours weighted by their alpha: a clear texel's colour must not
      // bleed into the edge of a shape (no dark rim around tinted art).
      const float a00 = w00 * f[p00.a], a10 = w10 * f[p10.a], a01 = w01 * f[p01.a], a11 = w11 * f[p11.a];
      const float alpha = a00 + a10 + a01 + a11;
      uint32_t word;
      if (alpha > 0) {
#if defined(__SSE2__)
        word = BlendTexels(p00, p10, p01, p11, a00, a10, a01, a11, alpha, tintLanes);
#else
        word = tint.Pack((f[p00.r] * a00 + f[p10.r] * a10 + f[p01.r] * a01 + f[p11.r] * a11) / alpha,
                         (f[p00.g] * a00 + f[p10.g] * a10 + f[p01.g] * a01 + f[p11.g] * a11) / alpha,
                         (f[p00.b] * a00 + f[p10.b] * a10 + f[p01.b] * a01 + f[p11.b] * a11) / alpha, alpha);
#endif
      } else {
        word = tint.Pack(0, 0, 0, 0);
      }
      row[i] = word;
      allAlpha &= word;
    }
  }
  return allAlpha;
}

}  // namespace

bool SameInEveryColumn(const Job& job) {
  Color32 colour;
  return job.sw == 1 || FlatSource(job, colour);
}

uint32_t ScaleInto(const Job& job, int x0, int y0, int width, int height, uint32_t* out) {
  if (width <= 0 || height <= 0 || job.w <= 0 || job.h <= 0 || job.sw <= 0 || job.sh <= 0) return 0xFF000000u;
  return job.bilinear ? ScaleBilinear(job, x0, y0, width, height, out) : ScalePoint(job, x0, y0, width, height, out);
}

namespace {

// Lanes of a texel shown as it is (point sampling; a flat texel keeps its
// colour only where it is not clear, as FlatWord does).
void TexelInto(Color32 c, bool clearIsZero, float* lanes) {
  const auto& f = ByteToFloat();
  if (clearIsZero && c.a == 0) {
    lanes[0] = lanes[1] = lanes[2] = lanes[3] = 0.f;
    return;
  }
  lanes[0] = f[c.r];
  lanes[1] = f[c.g];
  lanes[2] = f[c.b];
  lanes[3] = f[c.a];
}

// ScalePoint and ScaleBilinear, whole, with the colour each word is the
// tinted form of in place of the word: the same texels, weights and
// branches, so TintInto gives their words.
void UntintedPoint(const Job& k, float* out) {
  const float scaleX = static_cast<float>(k.sw) / static_cast<float>(k.w);
  const float scaleY = static_cast<float>(k.sh) / static_cast<float>(k.h);
  for (int y = 0; y < k.h; ++y) {
    const int sy = k.flipY ? k.h - 1 - y : y;
    const int ty = std::clamp(static_cast<int>(std::floor(SourceCoordinate(k.sy, sy, scaleY))), k.sy, k.sy + k.sh - 1);
    const Color32* source = k.pixels + static_cast<size_t>(k.textureHeight - 1 - ty) * static_cast<size_t>(k.textureWidth);
    for (int x = 0; x < k.w; ++x) {
      const int sx = k.flipX ? k.w - 1 - x : x;
      const int tx = std::clamp(static_cast<int>(std::floor(SourceCoordinate(k.sx, sx, scaleX))), k.sx, k.sx + k.sw - 1);
      TexelInto(source[tx], false, out + (static_cast<size_t>(y) * k.w + x) * 4);
    }
  }
}

void UntintedBilinear(const Job& k, float* out) {
  const auto& f = ByteToFloat();
  const size_t count = static_cast<size_t>(k.w) * static_cast<size_t>(k.h);
  if (Color32 colour; FlatSource(k, colour)) {
    float lanes[4];
    TexelInto(colour, true, lanes);
    for (size_t i = 0; i < count; ++i) std::memcpy(out + i * 4, lanes, sizeof lanes);
    return;
  }
  const float scaleX = static_cast<float>(k.sw) / static_cast<float>(k.w);
  const float scaleY = static_cast<float>(k.sh) / static_cast<float>(k.h);
  std::vector<Axis> columns(static_cast<size_t>(k.w));
  for (int x = 0; x < k.w; ++x) columns[static_cast<size_t>(x)] = BilinearAxis(k.sx, k.sw, k.flipX ? k.w - 1 - x : x, scaleX);
  const size_t rowFloats = static_cast<size_t>(k.w) * 4;
  Axis previous{-1, -1, -1.f, 0.f};
  for (int y = 0; y < k.h; ++y) {
    const Axis v = BilinearAxis(k.sy, k.sh, k.flipY ? k.h - 1 - y : y, scaleY);
    float* row = out + static_cast<size_t>(y) * rowFloats;
    if (v == previous) {
      std::memcpy(row, row - rowFloats, rowFloats * sizeof(float));
      continue;
    }
    previous = v;
    const size_t stride = static_cast<size_t>(k.textureWidth);
    const Color32* row0 = k.pixels + static_cast<size_t>(k.textureHeight - 1 - v.i0) * stride;
    const Color32* row1 = k.pixels + static_cast<size_t>(k.textureHeight - 1 - v.i1) * stride;
    for (int i = 0; i < k.w; ++i) {
      float* lanes = row + static_cast<size_t>(i) * 4;
      const Axis& u = columns[static_cast<size_t>(i)];
      if (i > 0 && u == columns[static_cast<size_t>(i - 1)]) {
        std::memcpy(lanes, lanes - 4, 4 * sizeof(float));
        continue;
      }
      const Color32 p00 = row0[u.i0], p10 = row0[u.i1], p01 = row1[u.i0], p11 = row1[u.i1];
      if (p00 == p10 && p00 == p01 && p00 == p11) {
        TexelInto(p00, true, lanes);
        continue;
      }
      const float w00 = u.oneMinusT * v.oneMinusT, w10 = u.t * v.oneMinusT, w01 = u.oneMinusT * v.t, w11 = u.t * v.t;
      const float a00 = w00 * f[p00.a], a10 = w10 * f[p10.a], a01 = w01 * f[p01.a], a11 = w11 * f[p11.a];
      const float alpha = a00 + a10 + a01 + a11;
      if (alpha > 0) {
#if defined(__SSE2__)
        _mm_storeu_ps(lanes, BlendColour(p00, p10, p01, p11, a00, a10, a01, a11, alpha));
#else
        lanes[0] = (f[p00.r] * a00 + f[p10.r] * a10 + f[p01.r] * a01 + f[p11.r] * a11) / alpha;
        lanes[1] = (f[p00.g] * a00 + f[p10.g] * a10 + f[p01.g] * a01 + f[p11.g] * a11) / alpha;
        lanes[2] = (f[p00.b] * a00 + f[p10.b] * a10 + f[p01.b] * a01 + f[p11.b] * a11) / alpha;
        lanes[3] = alpha;
#endif
      } else {
        lanes[0] = lanes[1] = lanes[2] = lanes[3] = 0.f;
      }
    }
  }
}

}  // namespace

void UntintedInto(const Job& job, std::vector<float>& lanes) {
  lanes.clear();
  if (job.w <= 0 || job.h <= 0 || job.sw <= 0 || job.sh <= 0) return;
  lanes.resize(static_cast<size_t>(job.w) * static_cast<size_t>(job.h) * 4);
  if (job.bilinear)
    UntintedBilinear(job, lanes.data());
  else
    UntintedPoint(job, lanes.data());
}

uint32_t TintInto(const std::vector<float>& lanes, int copyWidth, uint32_t tint, int x0, int y0, int width, int height,
                  uint32_t* out) {
  uint32_t allAlpha = 0xFF000000u;
  if (width <= 0 || height <= 0 || copyWidth <= 0) return allAlpha;
  const Tint t(tint);
#if defined(__SSE2__)
  const __m128 tintLanes = _mm_setr_ps(t.r, t.g, t.b, t.a);
#endif
  for (int y = 0; y < height; ++y) {
    const float* from = lanes.data() + (static_cast<size_t>(y0 + y) * copyWidth + x0) * 4;
    uint32_t* row = out + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x, from += 4) {
#if defined(__SSE2__)
      const uint32_t word = TintedWord(_mm_loadu_ps(from), tintLanes);
#else
      const uint32_t word = t.Pack(from[0], from[1], from[2], from[3]);
#endif
      row[x] = word;
      allAlpha &= word;
    }
  }
  return allAlpha;
}

}  // namespace engine::pixel_scaler
