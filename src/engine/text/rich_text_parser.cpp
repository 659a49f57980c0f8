/*
 * Turns label markup into spans of decoded text, each carrying its colour, size factor and weight.
 * The parser walks the bytes once, gathering text until a recognised tag changes the style; what
 * was gathered is then closed off under the style in force before that tag. Open tags live in a
 * state local to each call, so calls share nothing but the constant colour table. A tag that
 * cannot be understood changes no state and stays in the text.
 */
#include "engine/text/rich_text_parser.h"

#include <cctype>
#include <cstdlib>

#include "engine/text/unicode_text.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips spaces and quotes of either kind, paired or not. The result is a view into the caller's
// characters, so they must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
  return s;
}

// The whole string must be a number: "50 " fails because strtof stops before the space. The copy
// supplies the terminating zero that a string_view lacks. On failure out may already have been
// overwritten.
bool ParseFloat(std::string_view s, float& out) {
  if (s.empty() || s.size() > 32) return false;
  std::string tmp(s);
  char* end = nullptr;
  out = std::strtof(tmp.c_str(), &end);
  return end && *end == '\0';
}

// What the open tags add up to. Colours and sizes are stacks, so a closing tag brings back the
// enclosing value; bold and italic need just a nesting depth.
struct State {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
};

// Applies one tag; false when it is not one of ours (then it is shown as text).
bool ApplyTag(std::string_view tag, State& st, float baseSize) {
  std::string t = Lower(Trim(tag));
  if (t == "b") { ++st.bold; return true; }
  // A closing tag with nothing open is still swallowed, and the depth never drops below zero.
  if (t == "/b") { if (st.bold > 0) --st.bold; return true; }
  if (t == "i") { ++st.italic; return true; }
  if (t == "/i") { if (st.italic > 0) --st.italic; return true; }
  if (t == "/color") { if (!st.colors.empty()) st.colors.pop_back(); return true; }
  if (t == "/size") { if (!st.sizes.empty()) st.sizes.pop_back(); return true; }
  if (t.rfind("color=", 0) == 0) {
    // Cut at '=' in the raw tag, since leading spaces trimmed from t would shift a fixed offset.
    std::string_view value = Trim(std::string_view(tag).substr(tag.find('=') + 1));
    std::optional<Color> c = value.size() > 0 && value[0] == '#' ? RichTextParser::HexColor(value)
                                                                 : RichTextParser::NamedColor(value);
    if (!c) return false;
    st.colors.push_back(*c);
    return true;
  }
  if (t.rfind("size=", 0) == 0) {
    std::string_view value = Trim(std::string_view(t).substr(5));
    float current = st.sizes.empty() ? 1.f : st.sizes.back();
    float v = 0;
    float factor;
    if (!value.empty() && value.back() == '%') {
      if (!ParseFloat(value.substr(0, value.size() - 1), v)) return false;
      // A percentage is of the label's size, not the enclosing one: 50% inside 200% gives 0.5.
      factor = v / 100.f;
    } else if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
      if (!ParseFloat(value, v) || baseSize <= 0) return false;
      // Signed sizes build on the enclosing factor: with a base of 20, +4 inside 150% gives 1.5 +
      // 4/20 = 1.7.
      factor = current + v / baseSize;
    } else {
      if (!ParseFloat(value, v) || baseSize <= 0) return false;
      factor = v / baseSize;
    }
    // Written as a negated test so that NaN, which strtof accepts, is refused too; the upper bound
    // stops infinity.
    if (!(factor > 0.f) || factor > 100.f) return false;
    st.sizes.push_back(factor);
    return true;
  }
  return false;
}

}  // namespace

std::optional<Color> RichTextParser::HexColor(std::string_view hex) {
  if (hex.empty() || hex[0] != '#') return std::nullopt;
  hex.remove_prefix(1);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // Checked before any conversion, so the lambdas below never see a digit of -1.
  for (char c : hex)
    if (digit(c) < 0) return std::nullopt;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])); };
  if (hex.size() == 3) {
    // Times 17 doubles the digit: F gives 15 * 17 = 255, the same as FF.
    auto d = [&](size_t i) { return static_cast<uint8_t>(digit(hex[i]) * 17); };
    return Color::FromBytes(d(0), d(1), d(2));
  }
  if (hex.size() == 6) return Color::FromBytes(byte(0), byte(2), byte(4));
  if (hex.size() == 8) return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
  return std::nullopt;
}

std::optional<Color> RichTextParser::NamedColor(std::string_view name) {
  struct Named { const char* name; uint32_t rgb; };
  static const Named table[] = {
      {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},    {"brown", 0xA52A2A},
      {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
      {"grey", 0x808080},   {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
      {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},    {"olive", 0x808000},
      {"orange", 0xFFA500}, {"purple", 0x800080},    {"red", 0xFF0000},     {"silver", 0xC0C0C0},
      {"teal", 0x008080},   {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
  };
  std::string n = Lower(name);
  for (const Named& e : table)
    if (n == e.name) return Color::Hex(e.rgb);
  return std::nullopt;
}

std::vector<RichTextSpan> RichTextParser::Parse(std::string_view text, float baseSize, bool markup, bool bold,
                                                bool italic) {
  std::vector<RichTextSpan> spans;
  State st;
  std::string pending;  // UTF-8 of the span being collected
  auto flush = [&]() {
    if (pending.empty()) return;
    RichTextSpan span;
    span.text = UnicodeText::Decode(pending);
    if (!st.colors.empty()) span.color = st.colors.back();
    span.sizeFactor = st.sizes.empty() ? 1.f : st.sizes.back();
    span.bold = bold || st.bold > 0;
    span.italic = italic || st.italic > 0;
    // Merge with the previous span when nothing differs.
    if (!spans.empty()) {
      // Tags that cancel out leave no seam: "a<b></b>c" ends as one span "ac".
      RichTextSpan& last = spans.back();
      if (last.color == span.color && last.sizeFactor == span.sizeFactor && last.bold == span.bold &&
          last.italic == span.italic) {
        last.text += span.text;
        pending.clear();
        return;
      }
    }
    spans.push_back(std::move(span));
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (markup && c == '<') {
      size_t close = text.find('>', i + 1);
      // Another '<' before the '>' means this one is plain text: in "1 < 2 <b>" the first is kept
      // and the second is still read as a tag.
      size_t nextOpen = text.find('<', i + 1);
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
          close - i <= 64) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        std::string lower = Lower(Trim(tag));
        if (lower == "br" || lower == "br/" || lower == "br /") {
          // No flush is needed: a line break keeps the current style and joins the span being
          // collected.
          pending.push_back('\n');
          i = close + 1;
          continue;
        }
        State before = st;
        if (ApplyTag(tag, st, baseSize)) {
          // Flush what came before the tag with the state it had.
          State after = st;
          // flush reads st, so the old state is put back while the text before the tag is stored.
          st = before;
          flush();
          st = after;
          i = close + 1;
          continue;
        }
      }
    }
    pending.push_back(c);
    ++i;
  }
  // Stores the text after the last tag; tags left open simply run to the end.
  flush();
  return spans;
}

}  // namespace engine
