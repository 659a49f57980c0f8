/*
 * Builds rich-text markup by plain concatenation, putting a piece of text between an opening and a
 * closing tag. The whole-string setters wrap their argument once. The word setters pass a small
 * lambda around the matching whole-string setter to one shared splitter, which decides piece by
 * piece whether to apply it. Enumeration colours are first turned into names and then take the
 * same path as colours given as text. No state is kept between calls.
 */
#include "helpers/string_extensions.h"

#include <algorithm>
#include <array>

namespace Helper::Extensions {

namespace {

// Indexed by the numeric value of RichTextColor, so order and length must follow the enumeration:
// red is 17 and "red" stands at index 17.
constexpr std::array<const char*, 22> COLOR_NAMES = {
    "aqua",  "black",  "blue",   "brown",  "cyan",   "darkblue", "fuchsia", "green",
    "grey",  "lightblue", "lime", "magenta", "maroon", "navy",    "olive",   "orange",
    "purple", "red",   "silver", "teal",   "white",  "yellow",
};

// Positions count pieces, not visible words: in "a  b", with two blanks, the empty piece between
// them is 1 and "b" is 2. Marking index 1 of "a b" in bold gives "a <b>b</b> ". Listed indices
// beyond the last piece have no effect, and neither the order of the list nor duplicates in it
// matter.
template <typename Wrap>
std::string ForWords(std::string_view value, const std::vector<int>& highlightedIndices, Wrap wrap) {
  std::string out;
  out.reserve(value.size() + 16);
  int index = 0;
  size_t begin = 0;
  while (true) {
    size_t blank = value.find(' ', begin);
    // Without a further blank the length is npos, which takes the rest of the text. After a
    // trailing blank, begin equals the size, which substr accepts and answers with an empty piece.
    std::string_view piece = value.substr(begin, blank == std::string_view::npos ? std::string_view::npos : blank - begin);
    bool highlighted = std::find(highlightedIndices.begin(), highlightedIndices.end(), index) != highlightedIndices.end();
    out += highlighted ? wrap(piece) : std::string(piece);
    out += ' ';
    // Tested only after the piece was appended, otherwise the last one would be lost.
    if (blank == std::string_view::npos) break;
    begin = blank + 1;
    ++index;
  }
  return out;
}

}  // namespace

std::string RichTextColorName(RichTextColor color) {
  auto i = static_cast<int32_t>(color);
  // An enumeration can hold a value cast from any integer, so the range is checked before it is
  // used as an index.
  if (i >= 0 && i < static_cast<int32_t>(COLOR_NAMES.size())) return COLOR_NAMES[i];
  return std::to_string(i);
}

std::string StringExtensions::SetColor(std::string_view value, RichTextColor color) {
  return SetColor(value, RichTextColorName(color));
}

std::string StringExtensions::SetColor(std::string_view value, std::string_view color) {
  return "<color=" + std::string(color) + ">" + std::string(value) + "</color>";
}

std::string StringExtensions::SetSize(std::string_view value, int size) {
  return "<size=" + std::to_string(size) + ">" + std::string(value) + "</size>";
}

std::string StringExtensions::SetBold(std::string_view value) { return "<b>" + std::string(value) + "</b>"; }

std::string StringExtensions::SetItalics(std::string_view value) { return "<i>" + std::string(value) + "</i>"; }

std::string StringExtensions::SetColorForWords(std::string_view value, RichTextColor color,
                                               const std::vector<int>& highlightedIndices) {
  // The temporary name lives until the end of this full expression, so the view of it stays valid
  // for the whole call.
  return SetColorForWords(value, RichTextColorName(color), highlightedIndices);
}

std::string StringExtensions::SetColorForWords(std::string_view value, std::string_view color,
                                               const std::vector<int>& highlightedIndices) {
  return ForWords(value, highlightedIndices, [color](std::string_view w) { return SetColor(w, color); });
}

std::string StringExtensions::SetSizeForWords(std::string_view value, int size,
                                              const std::vector<int>& highlightedIndices) {
  return ForWords(value, highlightedIndices, [size](std::string_view w) { return SetSize(w, size); });
}

std::string StringExtensions::SetBoldForWords(std::string_view value, const std::vector<int>& highlightedIndices) {
  return ForWords(value, highlightedIndices, [](std::string_view w) { return SetBold(w); });
}

std::string StringExtensions::SetItalicsForWords(std::string_view value, const std::vector<int>& highlightedIndices) {
  return ForWords(value, highlightedIndices, [](std::string_view w) { return SetItalics(w); });
}

}  // namespace Helper::Extensions
