#pragma once
// The Unicode the labels need, answered by the field's libraries: UTF-8 in
// and out, the script of a code point (HarfBuzz's Unicode functions: which
// font draws it, which shaper runs), bidirectional classes and embedding
// levels (FriBidi, the full Unicode bidirectional algorithm), and where a line
// may break (libunibreak's UAX #14, with libthai's dictionary for Thai words,
// which are written without spaces).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Bidirectional classes, folded to the ones game code asks about.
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
  ON,   // other neutral (and the explicit embedding controls)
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

  // Embedding levels of one paragraph (no line feeds) by the Unicode
  // bidirectional algorithm; even = left to right. `baseLevel` 0 or 1 is the
  // paragraph's direction; -1 takes it from the first strong letter and
  // writes the result back.
  static std::vector<uint8_t> BidiLevels(std::u32string_view paragraph, int& baseLevel);
  // For each position i, whether a line may start at i (index 0 is false).
  // Line feeds are the caller's; `language` ("ja", "zh", "ko"...) tunes the
  // rules for East Asian text.
  static std::vector<bool> LineBreaks(std::u32string_view text, std::string_view language);
  // The Thai word dictionary (most of a megabyte) opens with the first Thai
  // text laid out; the text renderer closes it with its last font, and the
  // next Thai text opens it again.
  static void CloseWordDictionary();
  static bool WordDictionaryOpen();
};

}  // namespace engine
