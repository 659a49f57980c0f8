#pragma once
// The little Unicode the labels need: UTF-8 in and out, the script of a code
// point (which font draws it, which shaper HarfBuzz runs), its bidirectional
// class (where it goes in a right-to-left line) and line-break hints. Tables
// are coarse block ranges: enough for the game's twenty languages.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class TextScript : uint8_t {
  Common,     // spaces, digits, punctuation, symbols: follow their neighbours
  Inherited,  // combining marks, joiners: belong to the character before
  Latin, Greek, Cyrillic, Armenian, Georgian, Hebrew, Arabic,
  Devanagari, Bengali, Gurmukhi, Gujarati, Tamil, Telugu, Kannada, Malayalam, Sinhala,
  Thai, Lao, Myanmar, Khmer, Ethiopic,
  Han, Hiragana, Katakana, Hangul,
  Count
};

// Simplified bidirectional classes (enough for the reordering the labels do).
enum class BidiClass : uint8_t {
  L,    // left-to-right letter
  R,    // right-to-left letter (Hebrew, Arabic)
  EN,   // European digit
  AN,   // Arabic-Indic digit
  ES,   // plus, minus
  ET,   // currency, percent, degree...
  CS,   // separators inside numbers: , . : /
  NSM,  // combining mark: takes the class before it
  WS,   // white space
  ON,   // other neutral
};

class UnicodeText {
 public:
  // Invalid bytes become U+FFFD.
  static std::u32string Decode(std::string_view utf8);
  static std::string Encode(std::u32string_view text);
  static void Append(std::string& out, char32_t c);

  static TextScript ScriptOf(char32_t c);
  static BidiClass BidiOf(char32_t c);
  static bool IsRightToLeft(TextScript s) { return s == TextScript::Hebrew || s == TextScript::Arabic; }
  // ISO 15924 tag for HarfBuzz ("Latn", "Arab", ...); "Zyyy" for Common.
  static const char* ScriptTag(TextScript s);
  static bool IsCjk(TextScript s) {
    return s == TextScript::Han || s == TextScript::Hiragana || s == TextScript::Katakana || s == TextScript::Hangul;
  }

  static bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x2002 || c == 0x2003 || c == 0x2009; }
  // Invisible break hints (zero-width space, soft hyphen): a line may end
  // there; they are never drawn.
  static bool IsBreakHint(char32_t c) { return c == 0x200B || c == 0x00AD; }
  // Ideographs and kana: a line may break between any two of them.
  static bool BreaksAnywhere(char32_t c);
  // Closing punctuation, small kana...: never starts a line.
  static bool NoBreakBefore(char32_t c);
  // Opening brackets and quotes: never ends a line.
  static bool NoBreakAfter(char32_t c);
};

}  // namespace engine
