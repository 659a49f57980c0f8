#pragma once
// How a label wants its text drawn, and the picture it gets back.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };
// Auto: right to left when the first letter is Arabic or Hebrew.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct TextStyle {
  // A family registered with FontLibrary::RegisterFamily; empty: Noto Sans,
  // with the Noto face of each script for the characters it lacks.
  std::string font;
  float size = 44;       // layout units (the style guide's px at 1080 wide)
  float pixelScale = 1;  // screen pixels per layout unit (the canvas scale factor)
  Color color = Color::Hex(0x272838);
  bool bold = false;
  bool italic = false;
  TextAlignment alignment = TextAlignment::Left;  // of each line within the block
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;  // of the block in its box (PlaceIn)
  // Baseline to baseline, in multiples of the fonts' natural line height
  // (about 1.36 × size for Noto Sans: 0.88 gives the style guide's 1.2 for headings).
  float lineSpacing = 1;
  // Extra space after each letter, layout units (overlines: +2). Left out of
  // joined and right-to-left scripts.
  float characterSpacing = 0;
  bool wrap = true;          // break lines to the width given to Render
  bool richText = true;      // read the markup (<color>, <size>, <b>, <i>)
  // Shrink (down to minSize) until the text fits the width and height given.
  bool bestFit = false;
  float minSize = 32;
  TextDirection direction = TextDirection::Auto;
  // Picks CJK glyph forms ("ja", "ko", "zh-Hans"/"zh-CN", "zh-Hant"/"zh-TW");
  // empty: the renderer's default language, else guessed from the text.
  std::string language;
  // False draws the code points as they come: no script, no direction, no
  // reordering. For diagnostics and for tests that prove shaping happens.
  bool shaping = true;
};

// A rendered block of text. Its pixels are straight-alpha RGBA, one texel per
// screen pixel; draw it unscaled, multiplied by `tint`.
struct TextImage {
  TexturePtr texture;  // null when there is nothing to draw (empty text, no font)
  Vector2 size;        // pixels; the texture's size
  // Colour to draw with: white with the label's alpha (colours are in the pixels).
  Color tint = Color::White();
  float pixelSize = 0;  // font size in pixels after best fit
  int lineCount = 0;
  bool fits = true;     // false when the text overflows even at minSize

  // Where to draw the block inside a box (screen pixels, origin bottom left),
  // on whole pixels so that glyphs stay crisp.
  Rect PlaceIn(Rect box, TextAlignment alignment, TextVerticalAlignment vertical) const {
    float x = box.x, y = box.y;
    if (alignment == TextAlignment::Center) x += (box.width - size.x) * 0.5f;
    if (alignment == TextAlignment::Right) x += box.width - size.x;
    if (vertical == TextVerticalAlignment::Top) y += box.height - size.y;
    if (vertical == TextVerticalAlignment::Middle) y += (box.height - size.y) * 0.5f;
    return {std::round(x), std::round(y), size.x, size.y};
  }
};

using TextImagePtr = std::shared_ptr<const TextImage>;

}  // namespace engine
