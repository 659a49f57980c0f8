/*
 * Converts between UTF-8 and code points, and answers per character or per paragraph what text
 * layout needs: script, bidirectional class, embedding levels and line break opportunities. Text
 * is decoded first, because the paragraph methods index by code point and return one entry per
 * code point (line breaks add one for the end). HarfBuzz, FriBidi, libunibreak and libthai supply
 * the Unicode data and algorithms; this code translates their types and conventions. The one state
 * that can be closed is the Thai dictionary, opened by the first Thai text looked at for line
 * breaks and kept until it is closed explicitly.
 */
#include "engine/text/unicode_text.h"

#include <fribidi.h>
#include <hb.h>
#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <cctype>

namespace engine {

// Malformed input never fails: it turns into U+FFFD and decoding goes on. The lead byte gives the
// number of continuation bytes, each adding six bits: E2 82 AC starts as 0x02, becomes 0x82, then
// 0x20AC.
std::u32string UnicodeText::Decode(std::string_view s) {
  std::u32string out;
  // Each pass consumes at least one byte and emits one code point, so the byte count is an upper
  // bound.
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= n) { ok = false; break; }
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Skip only the lead byte, so a valid character right after a broken sequence is still read. A
    // text ending in E2 82 gives two U+FFFD, one for each byte.
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    // Overlong forms, surrogates and out-of-range values are not text.
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // Here the sequence is well formed but its value is not allowed, so all its bytes are consumed
    // for a single U+FFFD: C0 80 yields one, not two.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The inverse of Decode for one code point; the value is not checked, so the caller passes a valid
// one. 0xE9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void UnicodeText::Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string UnicodeText::Encode(std::u32string_view text) {
  std::string out;
  // A lower bound, exact for ASCII; other characters make the string grow.
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

// The Unicode script is tried first, so full-width Latin letters stay Latin and only characters
// without a listed script reach the range test below. The ideographic comma U+3001 becomes Han
// that way; scripts not listed end up as Common.
TextScript UnicodeText::ScriptOf(char32_t c) {
  using S = TextScript;
  switch (hb_unicode_script(hb_unicode_funcs_get_default(), c)) {
    case HB_SCRIPT_INHERITED: return S::Inherited;
    case HB_SCRIPT_LATIN: return S::Latin;
    case HB_SCRIPT_GREEK: return S::Greek;
    case HB_SCRIPT_CYRILLIC: return S::Cyrillic;
    case HB_SCRIPT_ARMENIAN: return S::Armenian;
    case HB_SCRIPT_GEORGIAN: return S::Georgian;
    case HB_SCRIPT_HEBREW: return S::Hebrew;
    case HB_SCRIPT_ARABIC: return S::Arabic;
    case HB_SCRIPT_DEVANAGARI: return S::Devanagari;
    case HB_SCRIPT_BENGALI: return S::Bengali;
    case HB_SCRIPT_GURMUKHI: return S::Gurmukhi;
    case HB_SCRIPT_GUJARATI: return S::Gujarati;
    case HB_SCRIPT_TAMIL: return S::Tamil;
    case HB_SCRIPT_TELUGU: return S::Telugu;
    case HB_SCRIPT_KANNADA: return S::Kannada;
    case HB_SCRIPT_MALAYALAM: return S::Malayalam;
    case HB_SCRIPT_SINHALA: return S::Sinhala;
    case HB_SCRIPT_THAI: return S::Thai;
    case HB_SCRIPT_LAO: return S::Lao;
    case HB_SCRIPT_MYANMAR: return S::Myanmar;
    case HB_SCRIPT_KHMER: return S::Khmer;
    case HB_SCRIPT_ETHIOPIC: return S::Ethiopic;
    case HB_SCRIPT_HAN: return S::Han;
    case HB_SCRIPT_HIRAGANA: return S::Hiragana;
    case HB_SCRIPT_KATAKANA: return S::Katakana;
    case HB_SCRIPT_HANGUL: return S::Hangul;
    default: break;
  }
  // CJK punctuation and full-width forms are Common to Unicode, but only the
  // CJK face draws them: they go with the ideographs.
  if ((c >= 0x3000 && c < 0x3040) || (c >= 0xFF01 && c < 0xFF61) || (c >= 0xFE30 && c < 0xFE50)) return S::Han;
  return S::Common;
}

// Coarser than FriBidi's own types: Arabic letters merge with R, and separators and embedding or
// isolate controls fall into ON. BidiLevels therefore asks FriBidi for the full types instead of
// using this.
BidiClass UnicodeText::BidiOf(char32_t c) {
  using B = BidiClass;
  switch (fribidi_get_bidi_type(static_cast<FriBidiChar>(c))) {
    case FRIBIDI_TYPE_LTR: return B::L;
    case FRIBIDI_TYPE_RTL: case FRIBIDI_TYPE_AL: return B::R;
    case FRIBIDI_TYPE_EN: return B::EN;
    case FRIBIDI_TYPE_AN: return B::AN;
    case FRIBIDI_TYPE_ES: return B::ES;
    case FRIBIDI_TYPE_ET: return B::ET;
    case FRIBIDI_TYPE_CS: return B::CS;
    case FRIBIDI_TYPE_NSM: return B::NSM;
    case FRIBIDI_TYPE_WS: return B::WS;
    default: return B::ON;
  }
}

// baseLevel is read and written: negative asks for detection and is replaced by 0 or 1, while 0
// and positive values force left to right and right to left. Odd levels run right to left: in a
// right-to-left paragraph Hebrew letters get 1 and the digits of "12" get 2.
std::vector<uint8_t> UnicodeText::BidiLevels(std::u32string_view paragraph, int& baseLevel) {
  const size_t n = paragraph.size();
  // Filled with the requested direction, so the failure path below can return it as it is.
  std::vector<uint8_t> out(n, static_cast<uint8_t>(baseLevel > 0 ? 1 : 0));
  if (n == 0) {
    if (baseLevel < 0) baseLevel = 0;
    return out;
  }
  static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
  const auto* chars = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  const auto length = static_cast<FriBidiStrIndex>(n);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(chars, length, types.data());
  // Needs the types filled in just before.
  fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
  FriBidiParType direction = baseLevel < 0 ? FRIBIDI_PAR_ON : (baseLevel > 0 ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR);
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
    if (baseLevel < 0) baseLevel = 0;
    return out;  // out of memory: one direction for the whole paragraph
  }
  // FriBidi has overwritten direction with the one it resolved.
  if (baseLevel < 0) baseLevel = FRIBIDI_IS_RTL(direction) ? 1 : 0;
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(levels[i]);
  return out;
}

namespace {

// Main thread only, as the text renderer that lays text out.
ThBrk* thaiBreaker = nullptr;

// Thai is written without spaces between words: only a dictionary finds
// where a line may break inside a phrase.
void AddThaiWordBreaks(std::u32string_view text, std::vector<bool>& breakBefore) {
  const size_t n = text.size();
  std::vector<thwchar_t> run;
  std::vector<int> positions;
  for (size_t start = 0; start < n;) {
    if (UnicodeText::ScriptOf(text[start]) != TextScript::Thai) {
      ++start;
      continue;
    }
    if (!thaiBreaker) thaiBreaker = th_brk_new(nullptr);
    // Without a dictionary the breaks already found stand, and Thai phrases get no extra ones.
    if (!thaiBreaker) return;
    size_t end = start;
    while (end < n && (UnicodeText::ScriptOf(text[end]) == TextScript::Thai)) ++end;
    run.assign(text.begin() + static_cast<std::ptrdiff_t>(start), text.begin() + static_cast<std::ptrdiff_t>(end));
    // libthai reads up to a terminating zero.
    run.push_back(0);
    positions.assign(run.size(), 0);
    const int found = th_brk_wc_find_breaks(thaiBreaker, run.data(), positions.data(), positions.size());
    for (int k = 0; k < found; ++k) {
      const size_t at = start + static_cast<size_t>(positions[static_cast<size_t>(k)]);
      // Positions count from the start of the run: 3 in a run starting at 5 marks index 8. The
      // run's edges are left to libunibreak's verdict, and breaks are only added, never removed.
      if (at > start && at < end) breakBefore[at] = true;
    }
    start = end;
  }
}

}  // namespace

// Harmless when nothing is open; the next Thai text opens the dictionary again.
void UnicodeText::CloseWordDictionary() {
  if (!thaiBreaker) return;
  th_brk_delete(thaiBreaker);
  thaiBreaker = nullptr;
}

bool UnicodeText::WordDictionaryOpen() { return thaiBreaker != nullptr; }

// Entry i tells whether a line may break before character i. Only optional breaks count: a
// mandatory one, as after a newline, stays false.
std::vector<bool> UnicodeText::LineBreaks(std::u32string_view text, std::string_view language) {
  // libunibreak must be initialised before its first use; the static makes that happen once.
  static const bool started = (init_linebreak(), true);
  (void)started;
  const size_t n = text.size();
  // The first and last entries stay false: the edges of the text are not break opportunities.
  std::vector<bool> breakBefore(n + 1, false);
  if (n == 0) return breakBefore;
  // Only the primary subtag is kept, in lower case: "zh-Hant" becomes "zh".
  std::string lang(language.substr(0, language.find_first_of("-_")));
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<char> breaks(n);
  static_assert(sizeof(utf32_t) == sizeof(char32_t));
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), n, lang.empty() ? nullptr : lang.c_str(),
                       breaks.data());
  // breaks[i] is about the gap after i; ours is about the gap before.
  for (size_t i = 1; i < n; ++i) breakBefore[i] = breaks[i - 1] == LINEBREAK_ALLOWBREAK;
  // Must follow the loop, which assigns each inner entry and would erase the Thai breaks.
  AddThaiWordBreaks(text, breakBefore);
  return breakBefore;
}

// ISO 15924 codes as string literals, so the caller frees nothing. Common shares "Zyyy" with any
// value not listed.
const char* UnicodeText::ScriptTag(TextScript s) {
  switch (s) {
    case TextScript::Latin: return "Latn";
    case TextScript::Greek: return "Grek";
    case TextScript::Cyrillic: return "Cyrl";
    case TextScript::Armenian: return "Armn";
    case TextScript::Georgian: return "Geor";
    case TextScript::Hebrew: return "Hebr";
    case TextScript::Arabic: return "Arab";
    case TextScript::Devanagari: return "Deva";
    case TextScript::Bengali: return "Beng";
    case TextScript::Gurmukhi: return "Guru";
    case TextScript::Gujarati: return "Gujr";
    case TextScript::Tamil: return "Taml";
    case TextScript::Telugu: return "Telu";
    case TextScript::Kannada: return "Knda";
    case TextScript::Malayalam: return "Mlym";
    case TextScript::Sinhala: return "Sinh";
    case TextScript::Thai: return "Thai";
    case TextScript::Lao: return "Laoo";
    case TextScript::Myanmar: return "Mymr";
    case TextScript::Khmer: return "Khmr";
    case TextScript::Ethiopic: return "Ethi";
    case TextScript::Han: return "Hani";
    case TextScript::Hiragana: return "Hira";
    case TextScript::Katakana: return "Kana";
    case TextScript::Hangul: return "Hang";
    case TextScript::Inherited: return "Zinh";
    default: return "Zyyy";
  }
}

}  // namespace engine
