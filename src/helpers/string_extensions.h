#pragma once
// Rich-text markup helpers for labels. Every call returns a new string.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Helper::Extensions {

// The names are written into the markup as they stand.
enum class RichTextColor : int32_t {
  aqua = 0,
  black = 1,
  blue = 2,
  brown = 3,
  cyan = 4,
  darkblue = 5,
  fuchsia = 6,
  green = 7,
  grey = 8,
  lightblue = 9,
  lime = 10,
  magenta = 11,
  maroon = 12,
  navy = 13,
  olive = 14,
  orange = 15,
  purple = 16,
  red = 17,
  silver = 18,
  teal = 19,
  white = 20,
  yellow = 21,
};

// "red" for RichTextColor::red; the number for a value outside the enumeration.
std::string RichTextColorName(RichTextColor color);

class StringExtensions {
 public:
  static std::string SetColor(std::string_view value, RichTextColor color);
  static std::string SetColor(std::string_view value, std::string_view color);
  static std::string SetSize(std::string_view value, int size);
  static std::string SetBold(std::string_view value);
  static std::string SetItalics(std::string_view value);

  // Splits at every blank and marks the pieces whose position (from 0) is
  // listed. Each piece is followed by one blank, so the result ends with one.
  static std::string SetColorForWords(std::string_view value, RichTextColor color,
                                      const std::vector<int>& highlightedIndices);
  static std::string SetColorForWords(std::string_view value, std::string_view color,
                                      const std::vector<int>& highlightedIndices);
  static std::string SetSizeForWords(std::string_view value, int size, const std::vector<int>& highlightedIndices);
  static std::string SetBoldForWords(std::string_view value, const std::vector<int>& highlightedIndices);
  static std::string SetItalicsForWords(std::string_view value, const std::vector<int>& highlightedIndices);
};

}  // namespace Helper::Extensions
