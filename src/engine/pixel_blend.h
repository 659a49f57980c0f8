#pragma once
// Rows of ARGB words blended onto rows of ARGB words the way SDL's software
// renderer blends them, word for word, only quicker: its general blitter
// (modulated alpha) and its blended fill work one channel and one division
// at a time. The renderer checks at start that these agree with the SDL it
// runs on and otherwise leaves the drawing to SDL.
#include <cstdint>

namespace engine::pixel_blend {

// Straight-alpha "over" with the picture's own alpha (SDL_BLENDMODE_BLEND,
// no alpha modulation): SDL's ARGB-to-ARGB per-pixel-alpha blitter.
void Over(const uint32_t* src, uint32_t* dst, int count);
// The same with the picture's alpha scaled by `alpha` (an alpha modulation
// below 255): SDL's generic modulate-and-blend blitter.
void OverFaded(const uint32_t* src, uint32_t* dst, int count, uint8_t alpha);
// A blended fill of one straight-alpha colour (SDL_RenderFillRect in
// SDL_BLENDMODE_BLEND).
void Fill(uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// A premultiplied picture (what the blends above leave in a layer that began
// clear) "over" straight-alpha screen words, faded by `alpha`: every channel
// of the picture times alpha, plus the old one times what its alpha leaves;
// products rounded to nearest, sums capped at 255. OverPremultipliedScalar is
// the plain loop, the reference the fast one is checked against.
void OverPremultiplied(const uint32_t* src, uint32_t* dst, int count, uint8_t alpha);
void OverPremultipliedScalar(const uint32_t* src, uint32_t* dst, int count, uint8_t alpha);

}  // namespace engine::pixel_blend
