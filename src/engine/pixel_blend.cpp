#include "engine/pixel_blend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixel_blend {

namespace {

// x / 255 rounded down for every product of two bytes (x <= 65025):
// (x + 1 + (x >> 8)) >> 8, which stays within 16 bits.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// SDL's per-pixel alpha blend: each channel (alpha taken as 255) times a,
// plus the old one times 255 - a, each product shifted down by 8 on its own.
inline uint32_t OverOne(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t ia = 255 - a;
  uint32_t out = ((255 * a >> 8) + (Channel(d, 24) * ia >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8) out |= ((Channel(s, shift) * a >> 8) + (Channel(d, shift) * ia >> 8)) << shift;
  return out;
}

// SDL's modulate-and-blend: alpha scaled by m, colour premultiplied by it,
// then c = s + (255 - a) * d / 255 per channel, alpha likewise.
inline uint32_t OverFadedOne(uint32_t s, uint32_t d, uint32_t m) {
  const uint32_t a = Channel(s, 24) * m / 255, ia = 255 - a;
  uint32_t out = (a + Div255(ia * Channel(d, 24))) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (Div255(Channel(s, shift) * a) + Div255(ia * Channel(d, shift))) << shift;
  return out;
}

// x * y / 255 rounded to nearest, exact for two bytes.
inline uint32_t MulDiv255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t OverPremultipliedOne(uint32_t s, uint32_t d, uint32_t m) {
  if (m != 255) {
    uint32_t faded = 0;
    for (int shift = 0; shift < 32; shift += 8) faded |= MulDiv255(Channel(s, shift), m) << shift;
    s = faded;
  }
  const uint32_t ia = 255 - (s >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min<uint32_t>(255, Channel(s, shift) + MulDiv255(Channel(d, shift), ia)) << shift;
  return out;
}

inline uint32_t FillOne(uint32_t d, const uint32_t add[4], uint32_t ia) {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) out |= (Div255(ia * Channel(d, 8 * i)) + add[i]) << (8 * i);
  return out;
}

#if defined(__SSE2__)
// The same sums four pixels at a time, one 16-bit lane a channel.
inline __m128i Div255x8(__m128i x) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's alpha in all four of its lanes.
inline __m128i AlphaLanes(__m128i px16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// x * y / 255 rounded to nearest in every lane (bytes in 16-bit lanes).
inline __m128i MulDiv255x8(__m128i x, __m128i y) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

}  // namespace

void Over(const uint32_t* src, uint32_t* dst, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0), colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
      const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
      const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
      const __m128i a = AlphaLanes(s16), ia = _mm_sub_epi16(ff, a);
      const __m128i sFull = _mm_or_si128(_mm_and_si128(s16, colour), alpha255);
      half[h] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sFull, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, ia), 8));
    }
    __m128i out = _mm_packus_epi16(half[0], half[1]);
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < count; ++i) dst[i] = OverOne(src[i], dst[i]);
}

void OverFaded(const uint32_t* src, uint32_t* dst, int count, uint8_t alpha) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), m = _mm_set1_epi16(alpha);
  const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0), colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Clear pixels leave the old ones as they were (a = 0 keeps d / 255 * 255).
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
      const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
      const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
      // The scaled alpha by true division (SDL's a * m / 255), then the sums.
      const __m128i a = Div255x8(_mm_mullo_epi16(AlphaLanes(s16), m)), ia = _mm_sub_epi16(ff, a);
      const __m128i sFull = _mm_or_si128(_mm_and_si128(s16, colour), alpha255);
      half[h] = _mm_add_epi16(Div255x8(_mm_mullo_epi16(sFull, a)), Div255x8(_mm_mullo_epi16(d16, ia)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(half[0], half[1]));
  }
#endif
  for (; i < count; ++i) dst[i] = OverFadedOne(src[i], dst[i], alpha);
}

void Fill(uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // The colour premultiplied once; then each pixel keeps (255 - a) / 255 of itself.
  const uint32_t ia = 255u - a;
  const uint32_t add[4] = {uint32_t{b} * a / 255, uint32_t{g} * a / 255, uint32_t{r} * a / 255, a};
  if (a == 255) {
    // Nothing of the old pixel is kept.
    std::fill_n(dst, count, (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), ia16 = _mm_set1_epi16(static_cast<int16_t>(ia));
  const __m128i add16 = _mm_set_epi16(static_cast<int16_t>(add[3]), static_cast<int16_t>(add[2]),
                                      static_cast<int16_t>(add[1]), static_cast<int16_t>(add[0]),
                                      static_cast<int16_t>(add[3]), static_cast<int16_t>(add[2]),
                                      static_cast<int16_t>(add[1]), static_cast<int16_t>(add[0]));
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia16)), add16);
    const __m128i hi = _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia16)), add16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) dst[i] = FillOne(dst[i], add, ia);
}

void OverPremultipliedScalar(const uint32_t* src, uint32_t* dst, int count, uint8_t alpha) {
  for (int i = 0; i < count; ++i)
    if (src[i] != 0) dst[i] = OverPremultipliedOne(src[i], dst[i], alpha);
}

void OverPremultiplied(const uint32_t* src, uint32_t* dst, int count, uint8_t alpha) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), m = _mm_set1_epi16(alpha);
  const __m128i allOnes = _mm_set1_epi32(-1);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Clear words (outside the layer's shapes) leave the screen as it was.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    // Opaque and unfaded: the picture's own words.
    if (alpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, _mm_set1_epi32(0x00FFFFFF)), allOnes)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
      __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
      const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
      if (alpha != 255) s16 = MulDiv255x8(s16, m);
      const __m128i ia = _mm_sub_epi16(ff, AlphaLanes(s16));
      half[h] = _mm_add_epi16(s16, MulDiv255x8(d16, ia));
    }
    // Sums past 255 (rounding in a layer's colour) saturate as the plain loop caps them.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(half[0], half[1]));
  }
#endif
  OverPremultipliedScalar(src + i, dst + i, count - i, alpha);
}

}  // namespace engine::pixel_blend
