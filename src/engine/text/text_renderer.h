#pragma once
// Turns a label's text into a picture: markup parsed, text split into runs by
// script (HarfBuzz's Unicode data) and embedding level (FriBidi's Unicode
// bidirectional algorithm), each run shaped by HarfBuzz (through SDL_ttf,
// which shapes only when told the script and direction of each run), runs put
// in visual order, lines wrapped at the break opportunities of libunibreak
// (UAX #14) and libthai (Thai words), aligned, optionally shrunk to fit. Results are cached: asking again with the same text, style
// and box returns the same picture without drawing anything, so a Label can
// simply call Render every time it draws.
//
// Typical use in a widget's draw:
//   TextImagePtr image = TextRenderer::Shared().Render(style, text, box.width, box.height);
//   if (image->texture) {
//     Rect dst = image->PlaceIn(box, style.alignment, style.verticalAlignment);
//     renderer.DrawTexture(*image->texture, Rect(0, 0, image->size.x, image->size.y), dst,
//                          image->tint * Color(1, 1, 1, alpha));
//   }
// Sizes in the style are layout units; with style.pixelScale set to the
// canvas scale factor, widths, heights and the picture are screen pixels.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/text/text_style.h"

namespace engine {

class FontLibrary;

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The one the widgets use (created on first call).
  static TextRenderer& Shared();

  // The picture of `text`. maxWidth > 0 wraps lines to it (when style.wrap)
  // and, with maxHeight > 0, bounds best fit. Never null; the picture's
  // texture is null when there is nothing to draw.
  TextImagePtr Render(const TextStyle& style, std::string_view text, float maxWidth = 0, float maxHeight = 0);
  // The size (pixels) Render would produce, without drawing; maxWidth <= 0: one line per paragraph.
  Vector2 Measure(const TextStyle& style, std::string_view text, float maxWidth = 0, float maxHeight = 0);

  // Whether `text` fits the box as Render would lay it out: no line wider
  // than maxWidth, the block no taller than maxHeight (when > 0), and no word
  // cut between its letters for want of width. Best fit shrinks first.
  bool Fits(const TextStyle& style, std::string_view text, float maxWidth, float maxHeight = 0);

  // The language for CJK glyph forms when a style names none ("ja", "zh-Hant"...).
  void SetDefaultLanguage(std::string language);
  const std::string& DefaultLanguage() const;

  FontLibrary& Fonts();
  // After each frame, at game time `now`: the shared renderer's idle fonts
  // close (nothing happens before it is first used).
  static void EndFrame(double now);
  // The time (as EndFrame is given it) at which an idle font would close;
  // infinity when none is open.
  static double NextIdleClose();
  // A game gone idle: the shared renderer closes its fonts (a still screen
  // draws its text from ready pictures; a face and its shaping tables hold
  // hundreds of kilobytes a size).
  static void CloseFontsWhileIdle();

  // Cached pictures are dropped, oldest first, beyond this many bytes (4 a
  // pixel). A picture can give its pixels back while not drawn (the software
  // renderer's idle sweep, the GPU upload): they are drawn again, the same,
  // when next read, so the budget bounds what the cache may hold, not what it holds.
  static constexpr size_t CACHE_BUDGET = 16u << 20;
  void SetCacheBudget(size_t bytes);
  void ClearCache();

  struct Stats {
    uint64_t rendered = 0;  // pictures drawn
    uint64_t cacheHits = 0;
    size_t cachedImages = 0;
    size_t cachedBytes = 0;       // as the budget counts them
    size_t cachedPixelBytes = 0;  // what their pictures hold now
    uint64_t redrawn = 0;         // pictures whose given-back pixels were drawn again
  };
  const Stats& GetStats() const;

 private:
  struct Impl;
  // Shared: a picture's pixel source holds it weakly, to draw them again.
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
