#include "engine/text/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text_parser.h"
#include "engine/text/unicode_text.h"

namespace engine {

namespace {

// One run of a line: same font, colour and direction; shaped as a whole.
struct LaidRun {
  TTF_Font* font = nullptr;
  std::string utf8;
  const char* script = "Zyyy";
  bool rtl = false;
  int span = 0;
  int width = 0;
  int ascent = 0;
  int descent = 0;
  int lineSkip = 0;
  int level = 0;
};

struct LaidLine {
  std::vector<LaidRun> runs;  // visual order, left to right
  int width = 0;
  int ascent = 0, descent = 0;
  int lineSkip = 0;  // the largest natural line height of its fonts
  float baseline = 0;
};

struct Layout {
  std::vector<LaidLine> lines;
  int width = 0, height = 0;
  bool fits = true;
  float pixelSize = 0;
};

// The script tag of unshaped text (HarfBuzz's "unknown"); one pointer, compared by address.
constexpr const char* UNSHAPED = "Zzzz";

int CjkFaceFor(std::string_view language) {
  std::string l(language);
  for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::replace(l.begin(), l.end(), '_', '-');
  if (l.rfind("ja", 0) == 0) return FontLibrary::CJK_JAPANESE;
  if (l.rfind("ko", 0) == 0) return FontLibrary::CJK_KOREAN;
  if (l.rfind("zh", 0) == 0) {
    if (l.find("hant") != std::string::npos || l.find("-tw") != std::string::npos ||
        l.find("-hk") != std::string::npos || l.find("-mo") != std::string::npos || l == "zh-traditional")
      return FontLibrary::CJK_TRADITIONAL_CHINESE;
    return FontLibrary::CJK_SIMPLIFIED_CHINESE;
  }
  return -1;
}

}  // namespace

struct TextRenderer::Impl {
  FontLibrary fonts;
  std::string defaultLanguage;
  Stats stats;
  size_t budget = CACHE_BUDGET;
  bool warnedNoFont = false;

  struct CacheEntry {
    std::string key;
    TextImagePtr image;
    size_t bytes = 0;
  };
  std::list<CacheEntry> lru;  // most recent first
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> index;

  struct MeasureKey {
    TTF_Font* font;
    const char* script;
    bool rtl;
    std::string text;
    bool operator==(const MeasureKey& o) const {
      return font == o.font && script == o.script && rtl == o.rtl && text == o.text;
    }
  };
  struct MeasureHash {
    size_t operator()(const MeasureKey& k) const {
      return std::hash<std::string>()(k.text) ^ (std::hash<const void*>()(k.font) * 31) ^
             (std::hash<const void*>()(k.script) * 7) ^ (k.rtl ? 0x9e3779b9u : 0u);
    }
  };
  std::unordered_map<MeasureKey, int, MeasureHash> widths;
  std::unordered_map<std::string, Vector2> measured;  // Measure results by Key()
  uint64_t widthsGeneration = 0;

  // --- per-layout working state -------------------------------------------------
  const TextStyle* style = nullptr;
  std::vector<RichTextSpan> spans;
  std::u32string cps;
  std::vector<int> spanOf;
  std::vector<TextScript> scriptOf;
  std::vector<uint8_t> levelOf;
  std::vector<TTF_Font*> fontOf;
  std::vector<bool> breakBefore;
  int paragraphLevel = 0;
  int cjkFace = 0;
  int tracking = 0;  // letter spacing, pixels

  void Shape(TTF_Font* font, const char* script, bool rtl) {
    if (style->shaping) {
      TTF_SetFontScriptName(font, script);
      TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    } else {
      // What SDL_ttf does when nobody tells it: unknown script, left to right.
      TTF_SetFontScriptName(font, UNSHAPED);
      TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    }
  }

  int Width(TTF_Font* font, const char* script, bool rtl, const std::string& utf8) {
    if (utf8.empty() || !font) return 0;
    if (widthsGeneration != fonts.Generation() || widths.size() > 50000) {
      widths.clear();
      widthsGeneration = fonts.Generation();
    }
    MeasureKey key{font, style->shaping ? script : UNSHAPED, style->shaping && rtl, utf8};
    auto it = widths.find(key);
    if (it != widths.end()) return it->second;
    Shape(font, script, rtl);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    widths.emplace(std::move(key), w);
    return w;
  }

  const char* RunScript(size_t i) const {
    TextScript s = scriptOf[i];
    if (s == TextScript::Hiragana || s == TextScript::Katakana) s = TextScript::Han;
    return UnicodeText::ScriptTag(s);
  }

  // Prepares the code points and their script, level, font and break hints.
  void Prepare(std::string_view text, float basePixels) {
    CollectCodePoints(text);
    paragraphLevel = style->shaping ? BaseLevel() : 0;
    cjkFace = ChooseCjkFace();
    ResolveScripts();
    ResolveLevels();
    ChooseFonts(basePixels);
    breakBefore = UnicodeText::LineBreaks(cps, Language());
  }

  std::string Language() const { return style->language.empty() ? defaultLanguage : style->language; }

  // The markup's spans flattened to drawable code points: line ends unified
  // to "\n", tabs to spaces, other control characters dropped.
  void CollectCodePoints(std::string_view text) {
    spans = RichTextParser::Parse(text, style->size, style->richText, style->bold, style->italic);
    cps.clear();
    spanOf.clear();
    for (size_t s = 0; s < spans.size(); ++s) {
      const std::u32string& t = spans[s].text;
      for (size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        if (c == U'\r') {
          if (i + 1 < t.size() && t[i + 1] == U'\n') continue;
          c = U'\n';
        }
        if (c == 0x2028 || c == 0x2029) c = U'\n';
        if (c == U'\t') c = U' ';
        if (c < 0x20 && c != U'\n') continue;
        cps.push_back(c);
        spanOf.push_back(static_cast<int>(s));
      }
    }
  }

  // The direction of every paragraph of the block: asked for, or that of the
  // block's first strong letter (so a label keeps one direction throughout).
  int BaseLevel() const {
    if (style->direction == TextDirection::RightToLeft) return 1;
    if (style->direction == TextDirection::LeftToRight) return 0;
    for (char32_t c : cps) {
      const BidiClass b = UnicodeText::BidiOf(c);
      if (b == BidiClass::L) return 0;
      if (b == BidiClass::R) return 1;
    }
    return 0;
  }

  // CJK face: the language asked for, else guessed from the kana or hangul present.
  int ChooseCjkFace() const {
    const int asked = CjkFaceFor(Language());
    if (asked >= 0) return asked;
    int face = FontLibrary::CJK_SIMPLIFIED_CHINESE;
    for (char32_t c : cps) {
      const TextScript s = UnicodeText::ScriptOf(c);
      if (s == TextScript::Hiragana || s == TextScript::Katakana) return FontLibrary::CJK_JAPANESE;
      if (s == TextScript::Hangul) face = FontLibrary::CJK_KOREAN;
    }
    return face;
  }

  // Scripts: marks join their base; neutrals (spaces, digits, punctuation)
  // take the script of the letters before them, else of those after.
  void ResolveScripts() {
    const size_t n = cps.size();
    scriptOf.assign(n, TextScript::Common);
    for (size_t i = 0; i < n; ++i) {
      TextScript s = UnicodeText::ScriptOf(cps[i]);
      if (s == TextScript::Inherited) s = i > 0 ? scriptOf[i - 1] : TextScript::Common;
      scriptOf[i] = s;
    }
    ForEachParagraph([&](size_t ps, size_t pe) {
      TextScript last = TextScript::Common;
      for (size_t i = ps; i < pe; ++i) {
        if (scriptOf[i] == TextScript::Common || scriptOf[i] == TextScript::Inherited) {
          if (last != TextScript::Common) scriptOf[i] = last;
        } else {
          last = scriptOf[i];
        }
      }
      TextScript next = TextScript::Latin;
      for (size_t i = pe; i-- > ps;) {
        if (scriptOf[i] == TextScript::Common || scriptOf[i] == TextScript::Inherited)
          scriptOf[i] = next;
        else
          next = scriptOf[i];
      }
    });
  }

  // Embedding levels by the bidirectional algorithm, paragraph by paragraph.
  void ResolveLevels() {
    levelOf.assign(cps.size(), static_cast<uint8_t>(paragraphLevel));
    if (!style->shaping) return;
    ForEachParagraph([&](size_t ps, size_t pe) {
      int base = paragraphLevel;
      const std::vector<uint8_t> levels = UnicodeText::BidiLevels(std::u32string_view(cps).substr(ps, pe - ps), base);
      std::copy(levels.begin(), levels.end(), levelOf.begin() + static_cast<std::ptrdiff_t>(ps));
    });
  }

  template <typename F>
  void ForEachParagraph(F&& f) const {
    const size_t n = cps.size();
    for (size_t ps = 0; ps < n;) {
      size_t pe = ps;
      while (pe < n && cps[pe] != U'\n') ++pe;
      f(ps, pe);
      ps = pe + 1;
    }
  }

  // Fonts: the family's if it has the glyph, else the script's Noto face,
  // else Noto Sans, else the CJK face (full-width signs in Latin text).
  void ChooseFonts(float basePixels) {
    const size_t n = cps.size();
    fontOf.assign(n, nullptr);
    const FontFaceSet* family = fonts.Family(style->font);
    if (!style->font.empty() && !family && !warnedUnknownFamily.count(style->font)) {
      warnedUnknownFamily[style->font] = true;
      Log::Warning("Text: unknown font '" + style->font + "', using Noto Sans");
    }
    const FontFaceSet& cjk = fonts.NotoFaces(TextScript::Han, cjkFace);
    for (size_t i = 0; i < n; ++i) {
      const char32_t c = cps[i];
      const RichTextSpan& span = spans[static_cast<size_t>(spanOf[i])];
      const int px = std::max(1, static_cast<int>(std::lround(basePixels * span.sizeFactor)));
      const bool mark = UnicodeText::ScriptOf(c) == TextScript::Inherited || UnicodeText::IsBreakHint(c);
      if (mark && i > 0 && spanOf[i - 1] == spanOf[i] && fontOf[i - 1]) {
        fontOf[i] = fontOf[i - 1];
        continue;
      }
      const bool space = UnicodeText::IsSpace(c) || c == U'\n';
      const FontFaceSet& noto = fonts.NotoFaces(scriptOf[i], cjkFace);
      if (noto.Empty() && !warnedScript[static_cast<size_t>(scriptOf[i])]) {
        warnedScript[static_cast<size_t>(scriptOf[i])] = true;
        Log::Warning(std::string("Text: no font for the script ") + UnicodeText::ScriptTag(scriptOf[i]) +
                     "; its letters come from the Latin face, or show as boxes");
      }
      const FontFaceSet* candidates[4] = {family, &noto, &fonts.Fallback(), &cjk};
      TTF_Font* chosen = nullptr;
      TTF_Font* first = nullptr;
      for (const FontFaceSet* faces : candidates) {
        if (!faces || faces->Empty()) continue;
        TTF_Font* f = fonts.Open(*faces, px, span.bold, span.italic);
        if (!f) continue;
        if (!first) first = f;
        if (space || TTF_GlyphIsProvided32(f, c)) {
          chosen = f;
          break;
        }
      }
      fontOf[i] = chosen ? chosen : first;
    }
  }
  std::unordered_map<std::string, bool> warnedUnknownFamily;
  std::array<bool, static_cast<size_t>(TextScript::Count)> warnedScript{};

  // Width of code points [a, b), summed over their font runs.
  int MeasureRange(size_t a, size_t b) {
    int total = 0;
    size_t i = a;
    std::string utf8;
    while (i < b) {
      size_t j = i;
      utf8.clear();
      while (j < b && fontOf[j] == fontOf[i] && (levelOf[j] & 1) == (levelOf[i] & 1) &&
             RunScript(j) == RunScript(i)) {
        if (!UnicodeText::IsBreakHint(cps[j])) UnicodeText::Append(utf8, cps[j]);
        ++j;
      }
      if (Tracked(i)) {
        // As drawn: cluster by cluster, each followed by the spacing.
        std::string cluster;
        for (size_t k = i; k < j;) {
          size_t e = k + 1;
          while (e < j && !StartsCluster(e)) ++e;
          cluster.clear();
          for (size_t q = k; q < e; ++q)
            if (!UnicodeText::IsBreakHint(cps[q])) UnicodeText::Append(cluster, cps[q]);
          if (!cluster.empty()) total += Width(fontOf[i], RunScript(i), false, cluster) + (e >= j && tracking < 0 ? 0 : tracking);
          k = e;
        }
      } else {
        total += Width(fontOf[i], RunScript(i), (levelOf[i] & 1) != 0, utf8);
      }
      i = j;
    }
    return total;
  }

  // Letter spacing goes only where letters stand apart anyway: never into
  // joined or right-to-left scripts, where it would tear the words.
  bool Tracked(size_t i) const {
    if (tracking == 0 || (levelOf[i] & 1)) return false;
    switch (scriptOf[i]) {
      case TextScript::Common: case TextScript::Latin: case TextScript::Greek: case TextScript::Cyrillic:
      case TextScript::Armenian: case TextScript::Georgian: case TextScript::Han: case TextScript::Hiragana:
      case TextScript::Katakana: case TextScript::Hangul:
        return true;
      default:
        return false;
    }
  }
  bool StartsCluster(size_t k) const {
    return UnicodeText::ScriptOf(cps[k]) != TextScript::Inherited && !UnicodeText::IsBreakHint(cps[k]);
  }

  static bool Trailing(char32_t c) { return UnicodeText::IsSpace(c) || UnicodeText::IsBreakHint(c); }

  // Splits [ps, pe) into lines no wider than maxWidth; appends [start, end) pairs.
  void BreakParagraph(size_t ps, size_t pe, float maxWidth, std::vector<std::pair<size_t, size_t>>& out,
                      bool& brokeWord) {
    if (maxWidth <= 0 || !style->wrap) {
      size_t e = pe;
      while (e > ps && Trailing(cps[e - 1])) --e;
      out.emplace_back(ps, e);
      return;
    }
    const size_t linesBefore = out.size();
    size_t lineStart = ps;
    size_t lineEnd = ps;  // end of the last word on the line
    int lineWidth = 0;
    size_t pos = ps;
    while (pos < pe) {
      // The next segment: a word and the spaces after it.
      size_t wordEnd = pos + 1;
      while (wordEnd < pe && !breakBefore[wordEnd]) ++wordEnd;
      size_t segmentEnd = wordEnd;
      while (wordEnd > pos && Trailing(cps[wordEnd - 1])) --wordEnd;
      int spaceBefore = lineEnd < pos ? MeasureRange(lineEnd, pos) : 0;
      int wordWidth = MeasureRange(pos, wordEnd);
      bool lineEmpty = lineEnd == lineStart;
      if (!lineEmpty && lineWidth + spaceBefore + wordWidth > maxWidth) {
        out.emplace_back(lineStart, lineEnd);
        lineStart = lineEnd = pos;
        lineWidth = 0;
        continue;  // the same word starts the next line
      }
      if (lineEmpty && wordWidth > maxWidth) {
        // A word wider than the line: cut it between clusters.
        brokeWord = true;
        size_t cut = pos + 1;
        for (size_t k = pos + 1; k < wordEnd; ++k) {
          if (UnicodeText::ScriptOf(cps[k]) == TextScript::Inherited) continue;
          if (MeasureRange(pos, k) > maxWidth) break;
          cut = k;
        }
        while (cut < wordEnd && UnicodeText::ScriptOf(cps[cut]) == TextScript::Inherited) ++cut;
        if (cut >= wordEnd) {
          out.emplace_back(pos, wordEnd);
          pos = lineStart = lineEnd = segmentEnd;
        } else {
          out.emplace_back(pos, cut);
          pos = lineStart = lineEnd = cut;
        }
        lineWidth = 0;
        continue;
      }
      lineWidth += spaceBefore + wordWidth;
      lineEnd = wordEnd;
      pos = segmentEnd;
    }
    if (lineEnd > lineStart || out.size() == linesBefore) out.emplace_back(lineStart, lineEnd);
  }

  LaidLine BuildLine(size_t a, size_t b, float basePixels) {
    LaidLine line;
    std::vector<LaidRun> runs;
    size_t i = a;
    while (i < b) {
      size_t j = i;
      LaidRun run;
      run.font = fontOf[i];
      run.span = spanOf[i];
      run.level = levelOf[i];
      run.rtl = (levelOf[i] & 1) != 0;
      run.script = style->shaping ? RunScript(i) : UNSHAPED;
      while (j < b && fontOf[j] == run.font && spanOf[j] == run.span && levelOf[j] == run.level &&
             (!style->shaping || RunScript(j) == run.script)) {
        if (!UnicodeText::IsBreakHint(cps[j])) UnicodeText::Append(run.utf8, cps[j]);
        ++j;
      }
      const size_t runStart = i;
      i = j;
      if (!run.font || run.utf8.empty()) continue;
      run.ascent = TTF_FontAscent(run.font);
      run.descent = -TTF_FontDescent(run.font);
      run.lineSkip = TTF_FontLineSkip(run.font);
      if (Tracked(runStart)) {
        // Spaced letters: each cluster drawn on its own, then the extra space.
        for (size_t k = runStart; k < j;) {
          size_t e = k + 1;
          while (e < j && !StartsCluster(e)) ++e;
          LaidRun piece = run;
          piece.utf8.clear();
          for (size_t q = k; q < e; ++q)
            if (!UnicodeText::IsBreakHint(cps[q])) UnicodeText::Append(piece.utf8, cps[q]);
          const bool last = e >= j;
          k = e;
          if (piece.utf8.empty()) continue;
          // Letters drawn closer (negative spacing) must not lose the last
          // one's right edge: nothing follows it to overlap.
          piece.width = Width(piece.font, piece.script, piece.rtl, piece.utf8) + (last && tracking < 0 ? 0 : tracking);
          runs.push_back(std::move(piece));
        }
        continue;
      }
      run.width = Width(run.font, run.script, run.rtl, run.utf8);
      runs.push_back(std::move(run));
    }
    // Visual order: from the highest level down to 1, reverse every stretch at or above it.
    int maxLevel = 0;
    for (const LaidRun& r : runs) maxLevel = std::max(maxLevel, r.level);
    for (int level = maxLevel; level >= 1; --level) {
      for (size_t k = 0; k < runs.size();) {
        if (runs[k].level < level) { ++k; continue; }
        size_t e = k;
        while (e < runs.size() && runs[e].level >= level) ++e;
        std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(k), runs.begin() + static_cast<std::ptrdiff_t>(e));
        k = e;
      }
    }
    for (const LaidRun& r : runs) {
      line.width += r.width;
      line.ascent = std::max(line.ascent, r.ascent);
      line.descent = std::max(line.descent, r.descent);
      line.lineSkip = std::max(line.lineSkip, r.lineSkip);
    }
    if (runs.empty()) {
      // An empty line still takes the height of the label's font.
      TTF_Font* f = fonts.Available() ? fonts.Open(fonts.Fallback(), std::max(1, static_cast<int>(std::lround(basePixels))),
                                                   style->bold, style->italic)
                                      : nullptr;
      if (f) {
        line.ascent = TTF_FontAscent(f);
        line.descent = -TTF_FontDescent(f);
        line.lineSkip = TTF_FontLineSkip(f);
      }
    }
    line.runs = std::move(runs);
    return line;
  }

  Layout LayOut(std::string_view text, float basePixels, float maxWidth, float maxHeight) {
    Layout layout;
    layout.pixelSize = basePixels;
    // Letter spacing shrinks with the text under best fit.
    tracking = style->size > 0 ? static_cast<int>(std::lround(style->characterSpacing * basePixels / style->size)) : 0;
    Prepare(text, basePixels);
    std::vector<std::pair<size_t, size_t>> ranges;
    bool brokeWord = false;
    const size_t n = cps.size();
    for (size_t ps = 0; ps <= n;) {
      size_t pe = ps;
      while (pe < n && cps[pe] != U'\n') ++pe;
      BreakParagraph(ps, pe, maxWidth, ranges, brokeWord);
      ps = pe + 1;
    }
    float baseline = 0;
    for (size_t k = 0; k < ranges.size(); ++k) {
      LaidLine line = BuildLine(ranges[k].first, ranges[k].second, basePixels);
      baseline = k == 0 ? static_cast<float>(line.ascent) : baseline + style->lineSpacing * static_cast<float>(line.lineSkip);
      line.baseline = baseline;
      layout.width = std::max(layout.width, line.width);
      layout.lines.push_back(std::move(line));
    }
    if (!layout.lines.empty())
      layout.height = static_cast<int>(std::ceil(baseline + static_cast<float>(layout.lines.back().descent)));
    bool empty = std::all_of(layout.lines.begin(), layout.lines.end(), [](const LaidLine& l) { return l.runs.empty(); });
    if (empty) layout.width = 0;
    layout.fits = !brokeWord && (maxWidth <= 0 || static_cast<float>(layout.width) <= maxWidth + 0.5f) &&
                  (maxHeight <= 0 || static_cast<float>(layout.height) <= maxHeight + 0.5f);
    return layout;
  }

  Layout LayOutFitted(std::string_view text, float maxWidth, float maxHeight) {
    float scale = style->pixelScale > 0 ? style->pixelScale : 1.f;
    float top = std::max(1.f, std::round(style->size * scale));
    Layout best = LayOut(text, top, maxWidth, maxHeight);
    if (!style->bestFit || best.fits || (maxWidth <= 0 && maxHeight <= 0)) return best;
    int lo = std::max(1, static_cast<int>(std::lround(style->minSize * scale)));
    int hi = static_cast<int>(top) - 1;
    if (lo > hi) return best;
    // Largest size that fits; the smallest allowed when none does.
    Layout found;
    bool any = false;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      Layout l = LayOut(text, static_cast<float>(mid), maxWidth, maxHeight);
      if (l.fits) {
        found = std::move(l);
        any = true;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (any) return found;
    return LayOut(text, std::max(1.f, std::round(style->minSize * scale)), maxWidth, maxHeight);
  }

  TextImagePtr Draw(const Layout& layout) {
    auto image = std::make_shared<TextImage>();
    image->pixelSize = layout.pixelSize;
    image->lineCount = static_cast<int>(layout.lines.size());
    image->fits = layout.fits;
    image->tint = Color(1, 1, 1, style->color.a);
    const int w = layout.width, h = layout.height;
    if (w <= 0 || h <= 0) return image;
    image->size = Vector2(static_cast<float>(w), static_cast<float>(h));
    // Composed top row first, as SDL_ttf draws; flipped when handed over.
    std::vector<Color> pixels(static_cast<size_t>(w) * h, Color::Clear());
    const Color base = style->color.WithAlpha(1);
    for (const LaidLine& line : layout.lines) {
      int x = 0;
      if (style->alignment == TextAlignment::Center) x = (w - line.width) / 2;
      if (style->alignment == TextAlignment::Right) x = w - line.width;
      for (const LaidRun& run : line.runs) {
        const RichTextSpan& span = spans[static_cast<size_t>(run.span)];
        Color color = span.color ? *span.color : base;
        Shape(run.font, run.script, run.rtl);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) {
          x += run.width;
          continue;
        }
        if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
          SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
          SDL_FreeSurface(glyphs);
          glyphs = converted;
          if (!glyphs) {
            x += run.width;
            continue;
          }
        }
        int top = static_cast<int>(std::lround(line.baseline)) - run.ascent;
        Compose(pixels, w, h, glyphs, x, top, color);
        SDL_FreeSurface(glyphs);
        x += run.width;
      }
    }
    auto texture = std::make_shared<Texture>(w, h);
    std::vector<Color> bottomUp(pixels.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(&pixels[static_cast<size_t>(y) * w], w, &bottomUp[static_cast<size_t>(h - 1 - y) * w]);
    texture->SetPixels(bottomUp);
    texture->filterMode = FilterMode::Bilinear;
    image->texture = std::move(texture);
    return image;
  }

  // Straight-alpha "over" of glyph coverage in `color` onto the picture.
  static void Compose(std::vector<Color>& pixels, int w, int h, SDL_Surface* glyphs, int left, int top, Color color) {
    for (int y = 0; y < glyphs->h; ++y) {
      int py = top + y;
      if (py < 0 || py >= h) continue;
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                          static_cast<ptrdiff_t>(y) * glyphs->pitch);
      for (int x = 0; x < glyphs->w; ++x) {
        int px = left + x;
        if (px < 0 || px >= w) continue;
        uint32_t coverage = row[x] >> 24;
        if (!coverage) continue;
        float sa = color.a * static_cast<float>(coverage) / 255.f;
        Color& d = pixels[static_cast<size_t>(py) * w + px];
        float da = d.a * (1.f - sa);
        float oa = sa + da;
        if (oa <= 0.f) continue;
        d.r = (color.r * sa + d.r * da) / oa;
        d.g = (color.g * sa + d.g * da) / oa;
        d.b = (color.b * sa + d.b * da) / oa;
        d.a = oa;
      }
    }
  }

  // What makes a picture's pixels again once given back: the same layout and
  // drawing, with the language the picture was drawn in (the default one may
  // have changed since). Empty when the renderer has gone or has no font.
  static Texture::PixelSource Redraw(const std::shared_ptr<Impl>& owner, const TextStyle& style, std::string_view text,
                                     float maxWidth, float maxHeight) {
    TextStyle drawn = style;
    if (drawn.language.empty()) drawn.language = owner->defaultLanguage;
    return [weak = std::weak_ptr<Impl>(owner), drawn = std::move(drawn), text = std::string(text), maxWidth,
            maxHeight]() -> std::vector<Color32> {
      std::shared_ptr<Impl> m = weak.lock();
      if (!m || !m->fonts.Available()) return {};
      // Pixels are read while drawing a frame, never inside a layout; keep
      // whatever style is set all the same.
      const TextStyle* was = m->style;
      m->fonts.Trim();
      m->style = &drawn;
      Layout layout = m->LayOutFitted(text, maxWidth, maxHeight);
      TextImagePtr image = m->Draw(layout);
      m->style = was;
      ++m->stats.redrawn;
      if (!image->texture) return {};
      return image->texture->Pixels32();
    };
  }

  static std::string Key(const TextStyle& s, std::string_view text, float maxWidth, float maxHeight,
                         const std::string& defaultLanguage) {
    std::string key;
    key.reserve(text.size() + s.font.size() + 96);
    auto num = [&](float v) {
      char buf[16];
      int len = SDL_snprintf(buf, sizeof buf, "%.3g|", static_cast<double>(v));
      key.append(buf, static_cast<size_t>(std::max(0, std::min(len, 15))));
    };
    key += s.font;
    key += '|';
    num(s.size);
    num(s.pixelScale);
    num(s.color.r);
    num(s.color.g);
    num(s.color.b);
    key += static_cast<char>('a' + (s.bold ? 1 : 0) + (s.italic ? 2 : 0) + (s.wrap ? 4 : 0) + (s.richText ? 8 : 0));
    key += static_cast<char>('a' + (s.bestFit ? 1 : 0) + (s.shaping ? 2 : 0) + static_cast<int>(s.direction) * 4);
    key += static_cast<char>('a' + static_cast<int>(s.alignment));
    num(s.lineSpacing);
    num(s.characterSpacing);
    if (s.bestFit) num(s.minSize);
    num(s.wrap || s.bestFit ? maxWidth : 0);
    num(s.bestFit ? maxHeight : 0);
    key += s.language.empty() ? defaultLanguage : s.language;
    key += '|';
    key.append(text.data(), text.size());
    return key;
  }

  // A picture that gave its pixels back costs a layout and a drawing when
  // shown again, kept or not; its entry only holds memory (about half a
  // kilobyte, thousands of them over a long session). A label showing it
  // keeps it and draws it again itself.
  void DropGivenBack() {
    for (auto it = lru.begin(); it != lru.end();) {
      if (it->image->texture && it->image->texture->PixelsPending()) {
        index.erase(it->key);
        it = lru.erase(it);
      } else {
        ++it;
      }
    }
    Evict();
  }
  double lastGivenBackCheck = 0;

  void Evict() {
    size_t bytes = 0;
    for (const CacheEntry& e : lru) bytes += e.bytes;
    while (bytes > budget && !lru.empty()) {
      bytes -= lru.back().bytes;
      index.erase(lru.back().key);
      lru.pop_back();
    }
    stats.cachedImages = lru.size();
    stats.cachedBytes = bytes;
  }
};

TextRenderer::TextRenderer() : impl_(std::make_shared<Impl>()) {}
TextRenderer::~TextRenderer() = default;

namespace {
TextRenderer* sharedTextRenderer = nullptr;
}  // namespace

TextRenderer& TextRenderer::Shared() {
  static TextRenderer renderer;
  sharedTextRenderer = &renderer;
  return renderer;
}

void TextRenderer::EndFrame(double now) {
  if (!sharedTextRenderer) return;
  Impl& m = *sharedTextRenderer->impl_;
  m.fonts.CloseIdle(now);
  // No font open: no text was laid out for the fonts' idle time either.
  if (m.fonts.OpenCount() == 0) UnicodeText::CloseWordDictionary();
  if (now - m.lastGivenBackCheck >= 1 || now < m.lastGivenBackCheck) {
    m.lastGivenBackCheck = now;
    m.DropGivenBack();
  }
  // Widths are keyed by font handles: once fonts closed they are stale, and
  // a still screen would keep up to 50000 of them for nothing.
  if (m.widthsGeneration != m.fonts.Generation()) {
    decltype(m.widths)().swap(m.widths);
    m.widthsGeneration = m.fonts.Generation();
  }
}

double TextRenderer::NextIdleClose() {
  return sharedTextRenderer ? sharedTextRenderer->impl_->fonts.NextCloseTime() : std::numeric_limits<double>::infinity();
}

void TextRenderer::CloseFontsWhileIdle() {
  if (sharedTextRenderer) sharedTextRenderer->impl_->fonts.CloseAll();
  UnicodeText::CloseWordDictionary();
}

FontLibrary& TextRenderer::Fonts() { return impl_->fonts; }
void TextRenderer::SetDefaultLanguage(std::string language) { impl_->defaultLanguage = std::move(language); }
const std::string& TextRenderer::DefaultLanguage() const { return impl_->defaultLanguage; }
const TextRenderer::Stats& TextRenderer::GetStats() const {
  // Pictures give their pixels back between evictions: count what they hold now.
  impl_->stats.cachedPixelBytes = 0;
  for (const Impl::CacheEntry& e : impl_->lru)
    if (e.image->texture) impl_->stats.cachedPixelBytes += e.image->texture->MemoryBytes();
  return impl_->stats;
}

void TextRenderer::SetCacheBudget(size_t bytes) {
  impl_->budget = bytes;
  impl_->Evict();
}

void TextRenderer::ClearCache() {
  impl_->lru.clear();
  impl_->index.clear();
  impl_->widths.clear();
  impl_->measured.clear();
  impl_->stats.cachedImages = 0;
  impl_->stats.cachedBytes = 0;
  impl_->stats.cachedPixelBytes = 0;
}

TextImagePtr TextRenderer::Render(const TextStyle& style, std::string_view text, float maxWidth, float maxHeight) {
  Impl& m = *impl_;
  // Colours are baked into the picture: drawing it untinted is what SDL's
  // software blitter does fastest. Only alpha stays a draw-time tint, so fades
  // never draw text anew.
  std::string key = Impl::Key(style, text, maxWidth, maxHeight, m.defaultLanguage);
  auto found = m.index.find(key);
  if (found != m.index.end()) {
    ++m.stats.cacheHits;
    m.lru.splice(m.lru.begin(), m.lru, found->second);
    const TextImagePtr& cached = found->second->image;
    if (cached->tint.a != style.color.a) {
      auto copy = std::make_shared<TextImage>(*cached);
      copy->tint = Color(1, 1, 1, style.color.a);
      found->second->image = copy;
    }
    return found->second->image;
  }
  if (!m.fonts.Available()) {
    if (!m.warnedNoFont) {
      m.warnedNoFont = true;
      Log::Error("Text: no font available, labels stay empty");
    }
    return std::make_shared<TextImage>();
  }
  m.fonts.Trim();
  m.style = &style;
  Layout layout = m.LayOutFitted(text, maxWidth, maxHeight);
  TextImagePtr image = m.Draw(layout);
  m.style = nullptr;
  ++m.stats.rendered;
  if (image->texture) {
    image->texture->name = "text: " + std::string(text.substr(0, 24));
    image->texture->SetPixelSource(Impl::Redraw(impl_, style, text, maxWidth, maxHeight));
  }
  Impl::CacheEntry entry;
  entry.key = key;
  entry.image = image;
  entry.bytes = static_cast<size_t>(image->size.x * image->size.y) * sizeof(Color32) + key.size() + 64;
  m.lru.push_front(std::move(entry));
  m.index[key] = m.lru.begin();
  m.Evict();
  return image;
}

bool TextRenderer::Fits(const TextStyle& style, std::string_view text, float maxWidth, float maxHeight) {
  Impl& m = *impl_;
  if (!m.fonts.Available()) return true;  // nothing is drawn at all
  m.fonts.Trim();
  m.style = &style;
  Layout layout = m.LayOutFitted(text, maxWidth, maxHeight);
  m.style = nullptr;
  return layout.fits;
}

Vector2 TextRenderer::Measure(const TextStyle& style, std::string_view text, float maxWidth, float maxHeight) {
  Impl& m = *impl_;
  if (!m.fonts.Available()) return {};
  // Layout asks for sizes often; a drawn picture already knows its own.
  std::string key = Impl::Key(style, text, maxWidth, maxHeight, m.defaultLanguage);
  if (auto drawn = m.index.find(key); drawn != m.index.end()) return drawn->second->image->size;
  if (auto known = m.measured.find(key); known != m.measured.end()) return known->second;
  m.fonts.Trim();
  m.style = &style;
  Layout layout = m.LayOutFitted(text, maxWidth, maxHeight);
  m.style = nullptr;
  Vector2 size(static_cast<float>(layout.width), static_cast<float>(layout.height));
  if (m.measured.size() > 4096) m.measured.clear();
  m.measured.emplace(std::move(key), size);
  return size;
}

}  // namespace engine
