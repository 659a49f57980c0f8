#include "engine/text/unicode_text.h"

namespace engine {

std::u32string UnicodeText::Decode(std::string_view s) {
  std::u32string out;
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
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    // Overlong forms, surrogates and out-of-range values are not text.
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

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
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

TextScript UnicodeText::ScriptOf(char32_t c) {
  using S = TextScript;
  if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? S::Latin : S::Common;
  if (c < 0x0300) {
    if (c == 0xAA || c == 0xBA) return S::Latin;
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x02B0) return S::Latin;
    return S::Common;
  }
  if (c < 0x0370) return S::Inherited;
  if (c < 0x0400) return S::Greek;
  if (c < 0x0530) return S::Cyrillic;
  if (c < 0x0590) return S::Armenian;
  if (c < 0x0600) return (c >= 0x0591 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6)
                             ? S::Inherited : S::Hebrew;
  if (c < 0x0700) {
    if ((c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
        c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED))
      return S::Inherited;
    return S::Arabic;
  }
  if (c >= 0x0750 && c < 0x0780) return S::Arabic;
  if (c >= 0x08A0 && c < 0x0900) return S::Arabic;
  if (c >= 0x0900 && c < 0x0980) return S::Devanagari;
  if (c < 0x0A00 && c >= 0x0980) return S::Bengali;
  if (c < 0x0A80 && c >= 0x0A00) return S::Gurmukhi;
  if (c < 0x0B00 && c >= 0x0A80) return S::Gujarati;
  if (c < 0x0C00 && c >= 0x0B80) return S::Tamil;
  if (c < 0x0C80 && c >= 0x0C00) return S::Telugu;
  if (c < 0x0D00 && c >= 0x0C80) return S::Kannada;
  if (c < 0x0D80 && c >= 0x0D00) return S::Malayalam;
  if (c < 0x0E00 && c >= 0x0D80) return S::Sinhala;
  if (c < 0x0E80 && c >= 0x0E00) return S::Thai;
  if (c < 0x0F00 && c >= 0x0E80) return S::Lao;
  if (c >= 0x1000 && c < 0x10A0) return S::Myanmar;
  if (c >= 0x10A0 && c < 0x1100) return S::Georgian;
  if (c >= 0x1100 && c < 0x1200) return S::Hangul;
  if (c >= 0x1200 && c < 0x13A0) return S::Ethiopic;
  if (c >= 0x1780 && c < 0x1800) return S::Khmer;
  if (c >= 0x1AB0 && c < 0x1B00) return S::Inherited;
  if (c >= 0x1C80 && c < 0x1C90) return S::Cyrillic;
  if (c >= 0x1C90 && c < 0x1CC0) return S::Georgian;
  if (c >= 0x1D00 && c < 0x1DC0) return S::Latin;
  if (c >= 0x1DC0 && c < 0x1E00) return S::Inherited;
  if (c >= 0x1E00 && c < 0x1F00) return S::Latin;
  if (c >= 0x1F00 && c < 0x2000) return S::Greek;
  if (c == 0x200C || c == 0x200D) return S::Inherited;
  if (c >= 0x20D0 && c < 0x2100) return S::Inherited;
  if (c >= 0x2C60 && c < 0x2C80) return S::Latin;
  if (c >= 0x2D00 && c < 0x2D30) return S::Georgian;
  if (c >= 0x2DE0 && c < 0x2E00) return S::Cyrillic;
  if (c >= 0x2E80 && c < 0x3000) return S::Han;
  // CJK punctuation and symbols: drawn by the CJK face with their neighbours.
  if (c >= 0x3001 && c < 0x3040) return S::Han;
  if (c >= 0x3040 && c < 0x30A0) return S::Hiragana;
  if (c >= 0x30A0 && c < 0x3100) return S::Katakana;
  if (c >= 0x3100 && c < 0x3130) return S::Han;
  if (c >= 0x3130 && c < 0x3190) return S::Hangul;
  if (c >= 0x3190 && c < 0x31F0) return S::Han;
  if (c >= 0x31F0 && c < 0x3200) return S::Katakana;
  if (c >= 0x3200 && c < 0x4DC0) return S::Han;
  if (c >= 0x4E00 && c < 0xA000) return S::Han;
  if (c >= 0xA640 && c < 0xA6A0) return S::Cyrillic;
  if (c >= 0xA720 && c < 0xA800) return S::Latin;
  if (c >= 0xA8E0 && c < 0xA900) return S::Devanagari;
  if (c >= 0xA960 && c < 0xA980) return S::Hangul;
  if (c >= 0xAB30 && c < 0xAB70) return S::Latin;
  if (c >= 0xAC00 && c < 0xD800) return S::Hangul;
  if (c >= 0xF900 && c < 0xFB00) return S::Han;
  if (c >= 0xFB00 && c < 0xFB07) return S::Latin;
  if (c >= 0xFB1D && c < 0xFB50) return S::Hebrew;
  if (c >= 0xFB50 && c < 0xFE00) return S::Arabic;
  if (c >= 0xFE00 && c < 0xFE10) return S::Inherited;
  if (c >= 0xFE20 && c < 0xFE30) return S::Inherited;
  if (c >= 0xFE30 && c < 0xFE50) return S::Han;
  if (c >= 0xFE70 && c < 0xFEFF) return S::Arabic;
  if (c >= 0xFF01 && c < 0xFF61) {
    // Full-width letters belong with the CJK face that draws them.
    return S::Han;
  }
  if (c >= 0xFF61 && c < 0xFFA0) return S::Katakana;
  if (c >= 0xFFA0 && c < 0xFFE0) return S::Hangul;
  if (c >= 0x20000 && c < 0x32000) return S::Han;
  if (c >= 0xE0100 && c < 0xE01F0) return S::Inherited;
  return S::Common;
}

BidiClass UnicodeText::BidiOf(char32_t c) {
  using B = BidiClass;
  if (c >= '0' && c <= '9') return B::EN;
  if (c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F) return B::WS;
  if (c == '+' || c == '-' || c == 0x2212) return B::ES;
  if (c == '#' || c == '$' || c == '%' || (c >= 0xA2 && c <= 0xA5) || c == 0xB0 || c == 0xB1 || c == 0x2030 ||
      c == 0x2031 || (c >= 0x20A0 && c <= 0x20CF) || c == 0x066A)
    return B::ET;
  if (c == ',' || c == '.' || c == ':' || c == '/' || c == 0xA0 || c == 0x060C || c == 0x202F || c == 0x2044)
    return B::CS;
  if (c == 0xB2 || c == 0xB3 || c == 0xB9 || (c >= 0x2070 && c <= 0x2089) || (c >= 0xFF10 && c <= 0xFF19))
    return B::EN;
  if ((c >= 0x0660 && c <= 0x0669) || c == 0x066B || c == 0x066C) return B::AN;
  if (c >= 0x06F0 && c <= 0x06F9) return B::EN;
  TextScript s = ScriptOf(c);
  if (s == TextScript::Inherited) return B::NSM;
  if (s == TextScript::Hebrew || s == TextScript::Arabic) return B::R;
  if (s == TextScript::Common) return B::ON;
  // Devanagari, Thai etc. combining signs render fine as L: they stay with their base.
  return B::L;
}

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

bool UnicodeText::BreaksAnywhere(char32_t c) {
  TextScript s = ScriptOf(c);
  return (s == TextScript::Han || s == TextScript::Hiragana || s == TextScript::Katakana) && !(c >= 0xFF01 && c < 0xFF5F);
}

bool UnicodeText::NoBreakBefore(char32_t c) {
  switch (c) {
    case U'!': case U'?': case U',': case U'.': case U':': case U';': case U')': case U']': case U'}':
    case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3015:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF3D:
    case 0xFF5D: case 0x30FC: case 0x30FB: case 0x2019: case 0x201D: case 0x00BB: case 0x2026: case 0x060C:
    case 0x061F: case 0x061B:
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
    case 0x3087: case 0x308E: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3:
    case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x309B: case 0x309C: case 0x309D: case 0x309E:
      return true;
    default:
      return false;
  }
}

bool UnicodeText::NoBreakAfter(char32_t c) {
  switch (c) {
    case U'(': case U'[': case U'{': case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010:
    case 0x3014: case 0xFF08: case 0xFF3B: case 0xFF5B: case 0x2018: case 0x201C: case 0x00AB:
      return true;
    default:
      return false;
  }
}

}  // namespace engine
