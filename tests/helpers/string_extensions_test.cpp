/*
 * Checks the helpers that wrap text in rich text tags, either as a whole or for chosen words. The
 * word versions split at each blank, wrap the pieces whose index is listed and put a blank after
 * every piece, including the last.
 */
#include "helpers/string_extensions.h"

#include <gtest/gtest.h>

using Helper::Extensions::RichTextColor;
using Helper::Extensions::StringExtensions;

TEST(StringExtensions, WholeStringMarkup) {
  EXPECT_EQ(StringExtensions::SetColor("x", RichTextColor::red), "<color=red>x</color>");
  EXPECT_EQ(StringExtensions::SetColor("x", RichTextColor::darkblue), "<color=darkblue>x</color>");
  // A colour given as text goes into the tag unchanged, while enum colours use their names.
  EXPECT_EQ(StringExtensions::SetColor("x", "#ff0000"), "<color=#ff0000>x</color>");
  EXPECT_EQ(StringExtensions::SetSize("x", 42), "<size=42>x</size>");
  EXPECT_EQ(StringExtensions::SetBold("x"), "<b>x</b>");
  EXPECT_EQ(StringExtensions::SetItalics("x"), "<i>x</i>");
  EXPECT_EQ(Helper::Extensions::RichTextColorName(RichTextColor::yellow), "yellow");
  EXPECT_EQ(Helper::Extensions::RichTextColorName(RichTextColor::aqua), "aqua");
}

TEST(StringExtensions, WordMarkupKeepsEveryPieceAndEndsWithABlank) {
  struct Case {
    const char* text;
    std::vector<int> indices;
    const char* expected;
  };
  // Index 7 has no piece and is ignored. "a  b" splits into "a", "" and "b", so b has index 2.
  // Empty text still counts as one empty piece, which index 0 wraps.
  for (const Case& c : {
           Case{"a b c", {1}, "a <b>b</b> c "},
           Case{"a b c", {}, "a b c "},
           Case{"a b c", {0, 2, 7}, "<b>a</b> b <b>c</b> "},
           Case{"a  b", {2}, "a  <b>b</b> "},  // a run of blanks gives an empty piece
           Case{"", {0}, "<b></b> "},
       }) {
    EXPECT_EQ(StringExtensions::SetBoldForWords(c.text, c.indices), c.expected) << c.text;
  }
  EXPECT_EQ(StringExtensions::SetColorForWords("hi there", RichTextColor::green, {1}), "hi <color=green>there</color> ");
  EXPECT_EQ(StringExtensions::SetSizeForWords("hi there", 10, {0}), "<size=10>hi</size> there ");
  EXPECT_EQ(StringExtensions::SetItalicsForWords("hi there", {0, 1}), "<i>hi</i> <i>there</i> ");
}
