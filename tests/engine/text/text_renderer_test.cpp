// Text: markup, scripts and directions, wrapping, best fit, the picture cache,
// and a demo frame on the headless backend that is looked at by eye.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/headless/headless_platform.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text_parser.h"
#include "engine/text/text_renderer.h"
#include "engine/text/unicode_text.h"

using namespace engine;

namespace {

const char* ARABIC = "نفدت القلوب";                       // "out of hearts"
const char* ARABIC_LONG = "شاهد فيديو قصيرًا لتستعيد قلبًا واحدًا وتحتفظ بتقدّمك.";
const char* THAI = "น้ำใจ ที่นี่ สวัสดีครับ";
const char* DEVANAGARI = "हिन्दी पहेली";

std::filesystem::path OutputDir() {
  auto dir = std::filesystem::path(NONOGRAM_BINARY_DIR) / "test_output";
  std::filesystem::create_directories(dir);
  return dir;
}

TextStyle Style(float size = 44) {
  TextStyle s;
  s.size = size;
  s.color = Color::Hex(0x272838);
  return s;
}

// Mean x of the pixels close to a colour (alpha-weighted); -1 when none.
float MeanX(const Texture& t, Color target) {
  double sum = 0, weight = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      Color c = t.GetPixel(x, y);
      if (c.a < 0.5f) continue;
      float d = std::fabs(c.r - target.r) + std::fabs(c.g - target.g) + std::fabs(c.b - target.b);
      if (d > 0.3f) continue;
      sum += x * c.a;
      weight += c.a;
    }
  return weight > 0 ? static_cast<float>(sum / weight) : -1.f;
}

bool SamePixels(const Texture& a, const Texture& b) {
  return a.width() == b.width() && a.height() == b.height() && a.GetPixels() == b.GetPixels();
}

bool HaveNoto(TextScript script) { return !TextRenderer::Shared().Fonts().NotoFaces(script).Empty(); }

}  // namespace

TEST(RichTextParserTest, ReadsTheMarkup) {
  struct Case {
    const char* text;
    size_t spans;
    const char* firstText;
    bool firstBold;
  };
  const Case cases[] = {
      {"plain", 1, "plain", false},
      {"<b>bold</b> tail", 2, "bold", true},
      {"<color=red>r</color><color=#00FF00>g</color>", 2, "r", false},
      {"a <unknown>tag</unknown>", 1, "a <unknown>tag</unknown>", false},
      {"1 < 2 > 0", 1, "1 < 2 > 0", false},
      {"<color=nosuch>x</color>", 1, "<color=nosuch>x", false},
      {"<B>X</B>", 1, "X", true},
  };
  for (const Case& c : cases) {
    auto spans = RichTextParser::Parse(c.text, 44);
    ASSERT_EQ(spans.size(), c.spans) << c.text;
    EXPECT_EQ(UnicodeText::Encode(spans[0].text), c.firstText) << c.text;
    EXPECT_EQ(spans[0].bold, c.firstBold) << c.text;
  }
  auto spans = RichTextParser::Parse("<color=red>r</color><color=#00FF0080>g</color><size=22>s</size><size=150%>t</size>", 44);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(*spans[0].color, Color(1, 0, 0, 1));
  EXPECT_NEAR(spans[1].color->a, 128 / 255.f, 1e-4);
  EXPECT_FLOAT_EQ(spans[2].sizeFactor, 0.5f);
  EXPECT_FLOAT_EQ(spans[3].sizeFactor, 1.5f);
  EXPECT_FALSE(spans[3].color.has_value());
  EXPECT_EQ(RichTextParser::Parse("<b>x</b>", 44, false)[0].text, U"<b>x</b>");
}

TEST(UnicodeTextTest, DecodesAndClassifies) {
  EXPECT_EQ(UnicodeText::Decode("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
  EXPECT_EQ(UnicodeText::Decode("\xFF" "a\xC3"), U"\uFFFDa\uFFFD");
  EXPECT_EQ(UnicodeText::Decode("\xC0\xAF"), U"\uFFFD");  // overlong
  EXPECT_EQ(UnicodeText::Encode(U"\u0634\U0001F600"), "\xD8\xB4\xF0\x9F\x98\x80");
  EXPECT_EQ(UnicodeText::ScriptOf(U'ب'), TextScript::Arabic);
  EXPECT_EQ(UnicodeText::ScriptOf(U'ก'), TextScript::Thai);
  EXPECT_EQ(UnicodeText::ScriptOf(U'한'), TextScript::Hangul);
  EXPECT_EQ(UnicodeText::ScriptOf(U'日'), TextScript::Han);
  EXPECT_EQ(UnicodeText::ScriptOf(U'ж'), TextScript::Cyrillic);
  EXPECT_EQ(UnicodeText::ScriptOf(U'\u064E'), TextScript::Inherited);  // fatha
  EXPECT_EQ(UnicodeText::BidiOf(U'5'), BidiClass::EN);
  EXPECT_EQ(UnicodeText::BidiOf(U'א'), BidiClass::R);
}

// Levels of the Unicode bidirectional algorithm for the mixed runs that
// translated texts hold: digits and "$" values in Arabic, Latin names,
// brackets around numbers. Even levels read left to right.
TEST(UnicodeTextTest, BidiLevelsFollowTheUnicodeAlgorithm) {
  struct Case {
    std::u32string text;
    int base;          // asked for; -1: from the first strong letter
    int resolvedBase;  // what the paragraph became
    std::vector<uint8_t> levels;
  };
  const std::vector<Case> cases = {
      {U"abc", -1, 0, {0, 0, 0}},
      {U"سلام", -1, 1, {1, 1, 1, 1}},
      // Arabic with a number: the digits run left to right inside the line.
      {U"لديك 25", -1, 1, {1, 1, 1, 1, 1, 2, 2}},
      // A Latin name inside Arabic: its own left-to-right stretch.
      {U"من Anna", -1, 1, {1, 1, 1, 2, 2, 2, 2}},
      // Arabic inside an English line, then a number after it.
      {U"Win سلام 10", 0, 0, {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}},
      // Brackets pair up (N0) and take the direction of what they enclose.
      {U"ا (1)", 1, 1, {1, 1, 1, 2, 1}},
      // A paragraph forced to right to left keeps its Latin letters at level 2.
      {U"ab", 1, 1, {2, 2}},
  };
  for (const Case& c : cases) {
    int base = c.base;
    EXPECT_EQ(UnicodeText::BidiLevels(c.text, base), c.levels) << UnicodeText::Encode(c.text);
    EXPECT_EQ(base, c.resolvedBase) << UnicodeText::Encode(c.text);
  }
}

// Where lines may start: UAX #14 for spaces, hyphens, ideographs and
// punctuation that must not begin a line; the Thai dictionary inside words
// written without spaces.
TEST(UnicodeTextTest, LineBreaksFollowUax14AndTheThaiDictionary) {
  auto starts = [](std::u32string_view text, std::string_view language) {
    std::vector<size_t> at;
    const std::vector<bool> breaks = UnicodeText::LineBreaks(text, language);
    for (size_t i = 0; i < text.size(); ++i)
      if (breaks[i]) at.push_back(i);
    return at;
  };
  struct Case {
    std::u32string text;
    std::string language;
    std::vector<size_t> starts;
  };
  const std::vector<Case> cases = {
      {U"two words", "en", {4}},
      {U"Frühlings-blüte", "de", {10}},
      // Between ideographs and kana, never before "。" or the long-vowel mark.
      {U"今日の一問。", "ja", {1, 2, 3, 4}},
      {U"(12) coins!", "en", {5}},
      // "hello" "thank you" in Thai: one phrase, two words, no space.
      {U"สวัสดีครับ", "th", {6}},
      {U"", "en", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(starts(c.text, c.language), c.starts) << UnicodeText::Encode(c.text);

  // The dictionary goes with the last font and comes back for the next Thai text.
  EXPECT_TRUE(UnicodeText::WordDictionaryOpen());
  TextRenderer::CloseFontsWhileIdle();
  EXPECT_FALSE(UnicodeText::WordDictionaryOpen());
  EXPECT_EQ(starts(U"สวัสดีครับ", "th"), std::vector<size_t>{6});
  EXPECT_TRUE(UnicodeText::WordDictionaryOpen());
  TextRenderer::Shared();
  TextRenderer::EndFrame(0);
  EXPECT_FALSE(UnicodeText::WordDictionaryOpen()) << "no font open: none for the fonts' idle time either";
}

TEST(TextRendererTest, ThaiWrapsBetweenWordsWithoutSpaces) {
  if (!HaveNoto(TextScript::Thai)) GTEST_SKIP() << "no Noto Sans Thai";
  TextRenderer text;
  TextStyle s = Style();
  const char* phrase = "สวัสดีครับสวัสดีครับ";
  const Vector2 whole = text.Measure(s, phrase);
  auto wrapped = text.Render(s, phrase, whole.x * 0.6f);
  EXPECT_EQ(wrapped->lineCount, 2);
  // Broken at a word, not cut between letters.
  EXPECT_TRUE(wrapped->fits);
}

TEST(TextRendererTest, ShapedArabicDiffersFromUnshaped) {
  if (!HaveNoto(TextScript::Arabic)) GTEST_SKIP() << "no Noto Sans Arabic";
  TextRenderer text;
  TextStyle shaped = Style(), unshaped = Style();
  unshaped.shaping = false;
  auto a = text.Render(shaped, ARABIC);
  auto b = text.Render(unshaped, ARABIC);
  ASSERT_TRUE(a->texture && b->texture);
  EXPECT_FALSE(SamePixels(*a->texture, *b->texture));
  // Joined letters make a different (here narrower) word than isolated forms.
  EXPECT_NE(a->size.x, b->size.x);
}

TEST(TextRendererTest, ShapedThaiAndDevanagariDifferFromUnshaped) {
  for (auto [script, sample] : {std::pair{TextScript::Thai, THAI}, std::pair{TextScript::Devanagari, DEVANAGARI}}) {
    if (!HaveNoto(script)) continue;
    TextRenderer text;
    TextStyle shaped = Style(), unshaped = Style();
    unshaped.shaping = false;
    auto a = text.Render(shaped, sample);
    auto b = text.Render(unshaped, sample);
    ASSERT_TRUE(a->texture && b->texture) << sample;
    EXPECT_FALSE(SamePixels(*a->texture, *b->texture)) << sample;
  }
}

TEST(TextRendererTest, RightToLeftPutsTheFirstWordOnTheRight) {
  if (!HaveNoto(TextScript::Arabic)) GTEST_SKIP() << "no Noto Sans Arabic";
  TextRenderer text;
  const Color red(1, 0, 0), blue(0, 0, 1);
  auto rtl = text.Render(Style(), "<color=#FF0000>سلام</color> <color=#0000FF>عالم</color>");
  auto ltr = text.Render(Style(), "<color=#FF0000>hello</color> <color=#0000FF>world</color>");
  EXPECT_GT(MeanX(*rtl->texture, red), MeanX(*rtl->texture, blue));
  EXPECT_LT(MeanX(*ltr->texture, red), MeanX(*ltr->texture, blue));
  // Numbers inside right-to-left text still read left to right, left of the word before them.
  auto digits = text.Render(Style(), "سلام <color=#FF0000>12</color><color=#0000FF>34</color>");
  float r = MeanX(*digits->texture, red), b = MeanX(*digits->texture, blue);
  EXPECT_LT(r, b);
  EXPECT_LT(b, digits->size.x * 0.5f);
  // A right-to-left paragraph starts on the right, even with a Latin word.
  TextStyle forced = Style();
  forced.direction = TextDirection::RightToLeft;
  auto mixed = text.Render(forced, "<color=#FF0000>abc</color> سلام");
  EXPECT_GT(MeanX(*mixed->texture, red), mixed->size.x * 0.5f);
  auto automatic = text.Render(Style(), "<color=#FF0000>abc</color> سلام");
  EXPECT_LT(MeanX(*automatic->texture, red), automatic->size.x * 0.5f);
}

TEST(TextRendererTest, WrapsToTheWidthAndAligns) {
  TextRenderer text;
  TextStyle s = Style();
  const char* sentence = "Gemälde, Kästchen für Kästchen, Tägliche Herausforderung";
  auto one = text.Render(s, sentence);
  EXPECT_EQ(one->lineCount, 1);
  auto wrapped = text.Render(s, sentence, 400);
  EXPECT_GT(wrapped->lineCount, 1);
  EXPECT_LE(wrapped->size.x, 400);
  EXPECT_TRUE(wrapped->fits);
  EXPECT_EQ(text.Measure(s, sentence, 400), wrapped->size);
  // A word longer than the line is cut rather than overflowing, and reported.
  auto cut = text.Render(s, "Herausforderungsübersicht", 200);
  EXPECT_GT(cut->lineCount, 1);
  EXPECT_LE(cut->size.x, 200);
  EXPECT_FALSE(cut->fits);
  // Explicit line breaks always break; an empty text draws nothing.
  EXPECT_EQ(text.Render(s, "a\nb\n\nc")->lineCount, 4);
  EXPECT_EQ(text.Render(s, "")->texture, nullptr);
  // Hyphens and ideographs give break points.
  EXPECT_EQ(text.Render(s, "Frühlings-blüte", 250)->lineCount, 2);
  if (HaveNoto(TextScript::Han)) {
    EXPECT_GT(text.Render(s, "每日挑战每日挑战每日挑战", 200)->lineCount, 1);
  }

  s.alignment = TextAlignment::Right;
  auto right = text.Render(s, "<color=#FF0000>a</color>\nlong second line", 600);
  EXPECT_GT(MeanX(*right->texture, Color(1, 0, 0)), right->size.x * 0.9f);
}

TEST(TextRendererTest, LetterSpacingWidensLatinOnly) {
  TextRenderer text;
  TextStyle s = Style(32);
  s.bold = true;
  float plain = text.Measure(s, "EVENTS").x;
  s.characterSpacing = 2;
  // Spaced letters lose their kerning: a pixel either way per letter.
  EXPECT_NEAR(text.Measure(s, "EVENTS").x, plain + 6 * 2, 6);
  s.pixelScale = 1.5f;  // spacing is in layout units, like the size
  s.characterSpacing = 0;
  float scaled = text.Measure(s, "EVENTS").x;
  s.characterSpacing = 2;
  EXPECT_NEAR(text.Measure(s, "EVENTS").x, scaled + 6 * 3, 6);
  if (HaveNoto(TextScript::Arabic)) {
    s.pixelScale = 1;
    s.characterSpacing = 0;
    float arabic = text.Measure(s, ARABIC).x;
    s.characterSpacing = 2;
    EXPECT_FLOAT_EQ(text.Measure(s, ARABIC).x, arabic);
  }
}

TEST(TextRendererTest, BestFitShrinksUntilItFits) {
  TextRenderer text;
  TextStyle s = Style(60);
  s.bestFit = true;
  s.minSize = 32;
  auto fitted = text.Render(s, "Tägliche Herausforderung", 500, 90);
  EXPECT_TRUE(fitted->fits);
  EXPECT_LT(fitted->pixelSize, 60);
  EXPECT_GE(fitted->pixelSize, 32);
  EXPECT_LE(fitted->size.x, 500);
  EXPECT_LE(fitted->size.y, 90);
  auto roomy = text.Render(s, "Spielen", 500, 200);
  EXPECT_EQ(roomy->pixelSize, 60);
  auto hopeless = text.Render(s, "Herausforderungsübersichtsseite", 100, 40);
  EXPECT_FALSE(hopeless->fits);
  EXPECT_EQ(hopeless->pixelSize, 32);
}

TEST(TextRendererTest, CachesPicturesAndKeepsAlphaOutOfThem) {
  TextRenderer text;
  TextStyle s = Style();
  auto a = text.Render(s, "Galerie");
  auto b = text.Render(s, "Galerie");
  EXPECT_EQ(a->texture, b->texture);
  EXPECT_EQ(text.GetStats().rendered, 1u);
  EXPECT_EQ(text.GetStats().cacheHits, 1u);
  EXPECT_EQ(a->tint, Color::White());
  // Fading is a tint: the same picture with the label's alpha.
  s.color.a = 0.25f;
  auto faded = text.Render(s, "Galerie");
  EXPECT_EQ(faded->texture, a->texture);
  EXPECT_EQ(faded->tint, Color(1, 1, 1, 0.25f));
  // Colour, size, width and font changes draw anew.
  s.color = Color::Hex(0x1F6B66);
  auto teal = text.Render(s, "Galerie");
  EXPECT_NE(teal->texture, a->texture);
  EXPECT_NEAR(MeanX(*teal->texture, Color::Hex(0x1F6B66)), teal->size.x / 2, teal->size.x / 4);
  s.size = 50;
  EXPECT_NE(text.Render(s, "Galerie")->texture, teal->texture);
  EXPECT_NE(text.Render(s, "Galerie", 100)->texture, text.Render(s, "Galerie", 0)->texture);
  text.SetCacheBudget(0);
  EXPECT_EQ(text.GetStats().cachedImages, 0u);
}

// A picture not drawn for a while gives its pixels back (the software
// renderer's idle sweep, a GPU upload); read again, they are drawn again as
// they were, even after the fonts closed and the default language changed.
TEST(TextRendererTest, PicturesGiveTheirPixelsBackAndDrawThemAgainTheSame) {
  struct Case {
    const char* name;
    const char* text;
    float maxWidth, maxHeight;
    void (*adjust)(TextStyle&);
  };
  const Case cases[] = {
      {"plain", "Galerie", 0, 0, [](TextStyle&) {}},
      {"wrapped, centred", "Ein langer Satz, der umbrechen muss", 300, 0,
       [](TextStyle& s) { s.alignment = TextAlignment::Center; }},
      {"best fit", "Schwierigkeit: Meister", 260, 60,
       [](TextStyle& s) { s.bestFit = true; s.minSize = 12; }},
      {"rich text", "<color=#1F6B66>Level</color> <b>12</b> <size=30>of 40</size>", 0, 0, [](TextStyle&) {}},
      {"right to left", ARABIC_LONG, 400, 0, [](TextStyle& s) { s.pixelScale = 0.75f; }},
      {"kanji, default language", "直", 0, 0, [](TextStyle&) {}},
  };
  TextRenderer text;
  text.SetDefaultLanguage("ja");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle style = Style(40);
    c.adjust(style);
    TexturePtr picture = text.Render(style, c.text, c.maxWidth, c.maxHeight)->texture;
    ASSERT_TRUE(picture);
    const std::vector<Color32> drawn = picture->Pixels32();
    const auto before = text.GetStats();
    EXPECT_GT(before.cachedPixelBytes, 0u);
    ASSERT_TRUE(picture->ReleasePixels());
    EXPECT_TRUE(picture->PixelsPending());
    EXPECT_EQ(picture->MemoryBytes(), 0u);
    EXPECT_EQ(text.GetStats().cachedPixelBytes, before.cachedPixelBytes - drawn.size() * sizeof(Color32));
    text.Fonts().SetOpenBytesBudget(0);
    text.Fonts().Trim();
    text.Fonts().SetOpenBytesBudget(FontLibrary::OPEN_BYTES_BUDGET);
    text.SetDefaultLanguage("zh-Hans");
    EXPECT_TRUE(picture->Pixels32() == drawn);
    EXPECT_EQ(text.GetStats().redrawn, before.redrawn + 1);
    text.SetDefaultLanguage("ja");
    // Drawn again, it is the cached picture still.
    EXPECT_EQ(text.Render(style, c.text, c.maxWidth, c.maxHeight)->texture, picture);
  }
}

// Between frames the shared cache lets go of pictures that gave their pixels
// back: a label showing one keeps it; asked again, the text is drawn anew alike.
TEST(TextRendererTest, TheSharedCacheForgetsPicturesThatGaveTheirPixelsBack) {
  TextRenderer& text = TextRenderer::Shared();
  const TextStyle style = Style(38);
  TexturePtr kept = text.Render(style, "Nur einmal gezeigt")->texture;
  TexturePtr other = text.Render(style, "Noch gezeigt")->texture;
  ASSERT_TRUE(kept && other);
  const std::vector<Color32> drawn = kept->Pixels32();
  TextRenderer::EndFrame(1e6);  // what earlier tests left given back goes first
  const size_t before = text.GetStats().cachedImages;
  ASSERT_TRUE(kept->ReleasePixels());
  TextRenderer::EndFrame(1e6 + 1);
  EXPECT_EQ(text.GetStats().cachedImages, before - 1);
  EXPECT_EQ(text.Render(style, "Noch gezeigt")->texture, other);
  TexturePtr again = text.Render(style, "Nur einmal gezeigt")->texture;
  ASSERT_TRUE(again);
  EXPECT_NE(again, kept);
  EXPECT_TRUE(again->Pixels32() == drawn);
  EXPECT_TRUE(kept->Pixels32() == drawn);
  TextRenderer::EndFrame(0);  // game time starts again in the next test
}

TEST(TextRendererTest, APictureOutlivingItsRendererComesBackClearWithALogLine) {
  TexturePtr picture;
  {
    TextRenderer text;
    picture = text.Render(Style(), "Galerie")->texture;
  }
  ASSERT_TRUE(picture);
  const size_t count = static_cast<size_t>(picture->width()) * picture->height();
  ASSERT_TRUE(picture->ReleasePixels());
  Log::Capture capture;
  EXPECT_EQ(picture->Pixels32(), std::vector<Color32>(count, Color32{}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be made again"));
}

// The budget counts a picture's real bytes (4 a pixel): a 100 x 100 picture
// costs 40 KB of it.
TEST(TextRendererTest, TheCacheBudgetCountsFourBytesAPixel) {
  TextRenderer text;
  auto first = text.Render(Style(), "Galerie");
  ASSERT_TRUE(first->texture);
  const size_t pixels = static_cast<size_t>(first->size.x * first->size.y);
  EXPECT_GE(text.GetStats().cachedBytes, pixels * 4);
  EXPECT_LT(text.GetStats().cachedBytes, pixels * 4 + 512);
}

TEST(TextRendererTest, OpenFontsStayWithinTheirBudgetClosingTheLeastRecentlyUsed) {
  FontLibrary fonts;
  fonts.SetSearchDirectories({std::string(NONOGRAM_SOURCE_DIR) + "/assets/Fonts"});
  ASSERT_TRUE(fonts.Available());
  const FontFaceSet& latin = fonts.Fallback();
  ASSERT_TRUE(fonts.Open(latin, 10, false, false));
  // Noto Sans has 3317 glyphs: about 0.2 MB open.
  const size_t one = fonts.OpenBytes();
  EXPECT_GT(one, 100u * 1024);
  EXPECT_LT(one, 400u * 1024);
  fonts.SetOpenBytesBudget(4 * one);
  for (int size = 11; size <= 14; ++size) fonts.Open(latin, size, false, false);
  fonts.Open(latin, 10, false, false);  // used again: now the most recent
  EXPECT_EQ(fonts.OpenCount(), 5u);
  const uint64_t generation = fonts.Generation();
  fonts.Trim();
  // Down to three quarters of the budget, the least recently used first:
  // sizes 11 and 12 go, 10, 13 and 14 stay (opening them again opens nothing).
  EXPECT_EQ(fonts.OpenCount(), 3u);
  EXPECT_EQ(fonts.OpenBytes(), 3 * one);
  EXPECT_NE(fonts.Generation(), generation);
  for (int size : {10, 13, 14}) fonts.Open(latin, size, false, false);
  EXPECT_EQ(fonts.OpenCount(), 3u);
  fonts.Open(latin, 11, false, false);
  EXPECT_EQ(fonts.OpenCount(), 4u);
  // Within the budget nothing closes.
  fonts.Trim();
  EXPECT_EQ(fonts.OpenCount(), 4u);
}

TEST(TextRendererTest, FontsUnusedForTenSecondsOfGameTimeClose) {
  FontLibrary fonts;
  fonts.SetSearchDirectories({std::string(NONOGRAM_SOURCE_DIR) + "/assets/Fonts"});
  ASSERT_TRUE(fonts.Available());
  const FontFaceSet& latin = fonts.Fallback();
  fonts.CloseIdle(0);
  EXPECT_TRUE(std::isinf(fonts.NextCloseTime()));  // nothing open: no reason to wake
  ASSERT_TRUE(fonts.Open(latin, 10, false, false));
  fonts.CloseIdle(5);
  ASSERT_TRUE(fonts.Open(latin, 11, false, false));
  fonts.CloseIdle(9.9);
  EXPECT_EQ(fonts.OpenCount(), 2u);
  // An idle loop sleeps until the first one is due at a look (10.9: looked
  // at once a second), and it is closed then.
  EXPECT_DOUBLE_EQ(fonts.NextCloseTime(), 10.9);
  const uint64_t generation = fonts.Generation();
  fonts.CloseIdle(11);  // size 10 was last used at 0 (looked at once a second)
  EXPECT_EQ(fonts.OpenCount(), 1u);
  EXPECT_DOUBLE_EQ(fonts.NextCloseTime(), 15.0);
  EXPECT_NE(fonts.Generation(), generation);
  // Game time starting again (a new loop) neither closes at once nor stops the rule.
  fonts.CloseIdle(0);
  EXPECT_EQ(fonts.OpenCount(), 1u);
  fonts.CloseIdle(10.5);
  EXPECT_EQ(fonts.OpenCount(), 0u);
  EXPECT_EQ(fonts.OpenBytes(), 0u);
}

TEST(TextRendererTest, AllFontsCloseWhenTheGameGoesIdleAndTextIsDrawnTheSameAfter) {
  TextRenderer text;
  text.Fonts().SetSearchDirectories({std::string(NONOGRAM_SOURCE_DIR) + "/assets/Fonts"});
  ASSERT_TRUE(text.Fonts().Available());
  auto first = text.Render(Style(30), "Play");
  ASSERT_TRUE(text.Fonts().Open(text.Fonts().Fallback(), 11, true, false));
  EXPECT_GE(text.Fonts().OpenCount(), 2u);
  const uint64_t generation = text.Fonts().Generation();
  text.Fonts().CloseAll();
  EXPECT_EQ(text.Fonts().OpenCount(), 0u);
  EXPECT_EQ(text.Fonts().OpenBytes(), 0u);
  EXPECT_NE(text.Fonts().Generation(), generation);
  text.ClearCache();
  auto again = text.Render(Style(30), "Play");
  ASSERT_TRUE(first->texture && again->texture);
  EXPECT_NE(first->texture, again->texture);
  EXPECT_EQ(again->texture->Pixels32(), first->texture->Pixels32());
}

TEST(TextRendererTest, ACjkFaceCountsForItsSixtyFiveThousandGlyphs) {
  if (!HaveNoto(TextScript::Han)) GTEST_SKIP() << "no Noto Sans CJK";
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Open(fonts.NotoFaces(TextScript::Han), 20, false, false));
  EXPECT_GT(fonts.OpenBytes(), 2u << 20);
  EXPECT_LT(fonts.OpenBytes(), 4u << 20);
  // Text drawn after the fonts were trimmed is drawn the same.
  TextRenderer text;
  TextStyle ja = Style(40);
  ja.language = "ja";
  auto first = text.Render(ja, "直す");
  text.Fonts().SetOpenBytesBudget(0);
  text.Fonts().Trim();
  EXPECT_EQ(text.Fonts().OpenCount(), 0u);
  text.ClearCache();
  auto again = text.Render(ja, "直す");
  ASSERT_TRUE(first->texture && again->texture);
  EXPECT_NE(first->texture, again->texture);
  EXPECT_TRUE(SamePixels(*first->texture, *again->texture));
}

TEST(TextRendererTest, LanguagePicksTheCjkGlyphForms) {
  if (!HaveNoto(TextScript::Han)) GTEST_SKIP() << "no Noto Sans CJK";
  TextRenderer text;
  TextStyle ja = Style(64), sc = Style(64);
  ja.language = "ja";
  sc.language = "zh-Hans";
  // The same ideograph is drawn differently in Japan and in mainland China.
  auto a = text.Render(ja, "直"), b = text.Render(sc, "直");
  ASSERT_TRUE(a->texture && b->texture);
  EXPECT_FALSE(SamePixels(*a->texture, *b->texture));
  // Without a language, kana in the text make it Japanese.
  TextStyle none = Style(64);
  auto guessed = text.Render(none, "直す");
  auto japanese = text.Render(ja, "直す");
  EXPECT_TRUE(SamePixels(*guessed->texture, *japanese->texture));
  text.SetDefaultLanguage("zh-Hans");
  EXPECT_TRUE(SamePixels(*text.Render(none, "直")->texture, *b->texture));
}

TEST(TextRendererTest, BundledLatinFaceServesWhenTheSystemHasNone) {
  TextRenderer text;
  text.Fonts().SetSearchDirectories({std::string(NONOGRAM_SOURCE_DIR) + "/assets/Fonts"});
  ASSERT_TRUE(text.Fonts().Available());
  EXPECT_NE(text.Fonts().Fallback().regular.path.find("assets/Fonts"), std::string::npos);
  EXPECT_TRUE(text.Fonts().NotoFaces(TextScript::Arabic).Empty());
  Log::Capture capture;
  EXPECT_TRUE(text.Render(Style(), "Galerie")->texture);
  EXPECT_TRUE(text.Render(Style(), ARABIC)->texture) << "drawn somehow, never a crash";
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no font for the script Arab"));
  // With no font at all, labels stay empty and say so once.
  text.Fonts().SetSearchDirectories({});
  EXPECT_FALSE(text.Render(Style(), "Spielen")->texture);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no font"));
}

TEST(TextRendererTest, UnknownFontFallsBackWithALogLine) {
  TextRenderer text;
  TextStyle s = Style();
  s.font = "NoSuchFamily";
  Log::Capture capture;
  auto image = text.Render(s, "Trophäen");
  EXPECT_TRUE(image->texture);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchFamily"));
}

// The demo frame: textured quads, a nine-slice panel, clipped content and
// labels in several scripts, drawn twice to prove the pixels repeat.
TEST(TextRendererTest, DemoFrameIsIdenticalFromRunToRun) {
  auto draw = [](const std::filesystem::path& path) {
    HeadlessPlatform platform(1080, 1400);
    Renderer& r = platform.GetRenderer();
    TextRenderer text;
    r.BeginFrame(Color::Hex(0xF3EEE5));

    // Textured quads: a gradient, tinted and half transparent copies.
    auto gradient = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) gradient->SetPixel(x, y, Color(x / 7.f, y / 7.f, 0.6f));
    gradient->filterMode = FilterMode::Point;
    for (int i = 0; i < 5; ++i)
      r.DrawTexture(*gradient, Rect(0, 0, 8, 8), Rect(48 + i * 130.f, 1230, 110, 110),
                    Color(1, 1, 1, 1 - i * 0.2f));

    // Nine-slice panel: surface with a rule-coloured 4 px frame, stretched.
    auto panel = std::make_shared<Texture>(12, 12, Color::Hex(0xFFFCF7));
    for (int i = 0; i < 12; ++i)
      for (int k = 0; k < 2; ++k) {
        panel->SetPixel(i, k, Color::Hex(0x8A8275));
        panel->SetPixel(i, 11 - k, Color::Hex(0x8A8275));
        panel->SetPixel(k, i, Color::Hex(0x8A8275));
        panel->SetPixel(11 - k, i, Color::Hex(0x8A8275));
      }
    panel->filterMode = FilterMode::Point;
    auto sprite = Sprite::FromTexture(panel);
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 4;
    r.DrawSprite(*sprite, Rect(48, 40, 984, 560), Color::White(), 2.f);

    // Clipped content: stripes cut to a window.
    r.PushClip(Rect(700, 1080, 300, 120));
    for (int i = 0; i < 12; ++i)
      r.FillRect(Rect(650 + i * 40.f, 1040, 20, 200), i % 2 ? Color::Hex(0x1F6B66) : Color::Hex(0xE2A437));
    r.PopClip();

    auto label = [&](const TextStyle& s, const char* t, Rect box) {
      auto image = text.Render(s, t, box.width, box.height);
      r.FillRect(box, Color::Hex(0xE9E2D6));
      if (!image->texture) return;
      Rect dst = image->PlaceIn(box, s.alignment, s.verticalAlignment);
      r.DrawTexture(*image->texture, Rect(0, 0, image->size.x, image->size.y), dst, image->tint);
    };
    TextStyle title = Style(56);
    title.bold = true;
    title.alignment = TextAlignment::Center;
    label(title, "Nonogram — Bilder", Rect(48, 1100, 620, 100));
    TextStyle ar = Style(64);
    ar.bold = true;
    ar.alignment = TextAlignment::Right;
    label(ar, ARABIC, Rect(480, 960, 552, 110));
    TextStyle body = Style(44);
    body.alignment = TextAlignment::Right;
    label(body, ARABIC_LONG, Rect(340, 780, 692, 160));
    TextStyle th = Style(44);
    label(th, THAI, Rect(48, 960, 420, 110));
    TextStyle unshaped = Style(44);
    unshaped.shaping = false;
    label(unshaped, ARABIC, Rect(48, 840, 280, 100));
    label(body, "<b>Devanagari:</b> हिन्दी पहेली", Rect(48, 620, 500, 100));
    TextStyle rich = Style(40);
    rich.alignment = TextAlignment::Center;
    rich.verticalAlignment = TextVerticalAlignment::Middle;
    label(rich,
          "<color=#1F6B66>Teal</color>, <b>bold</b>, <i>italic</i>, <size=60>big</size>, <color=red>red</color>\n"
          "每日挑战 · 毎日のパズル · 한국어 · עברית · Ελληνικά · Русский",
          Rect(72, 300, 936, 280));
    TextStyle overline = Style(32);
    overline.bold = true;
    overline.characterSpacing = 2;
    overline.color = Color::Hex(0x716B62);
    label(overline, "EVENTS · NEU", Rect(700, 1250, 330, 60));
    TextStyle fit = Style(60);
    fit.bestFit = true;
    fit.minSize = 32;
    fit.alignment = TextAlignment::Center;
    fit.verticalAlignment = TextVerticalAlignment::Middle;
    label(fit, "Tägliche Herausforderung", Rect(600, 620, 430, 100));
    label(body, "Frühlings-blüte wraps at its hyphen and aligns right", Rect(72, 64, 460, 200));
    r.EndFrame();
    EXPECT_TRUE(r.SaveScreenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string a = draw(OutputDir() / "text_demo.png");
  std::string b = draw(OutputDir() / "text_demo_again.png");
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
}
