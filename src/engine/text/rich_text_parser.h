#pragma once
// The label markup: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>,
// <color=name> (quotes allowed), <size=N> (layout units), <size=N%>,
// <size=+N>/<size=-N>, <b>, <i>, their closing tags, and <br>. Anything else
// that looks like a tag is shown as it stands, so a stray "<" never eats text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct RichTextSpan {
  std::u32string text;
  std::optional<Color> color;  // empty: the label's colour
  float sizeFactor = 1;        // times the label's size
  bool bold = false;
  bool italic = false;
};

class RichTextParser {
 public:
  // baseSize: the label's size, to turn absolute <size=N> into a factor.
  static std::vector<RichTextSpan> Parse(std::string_view text, float baseSize, bool markup = true,
                                         bool bold = false, bool italic = false);
  // The colours markup may name (the usual rich-text set: aqua, black, blue, ...).
  static std::optional<Color> NamedColor(std::string_view name);
  // #RGB, #RRGGBB or #RRGGBBAA.
  static std::optional<Color> HexColor(std::string_view hex);
};

}  // namespace engine
