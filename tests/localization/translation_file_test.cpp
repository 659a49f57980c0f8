// The translation table's text form, and the table the game ships.
#include "localization/translation_scriptable_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "localization/localization_manager.h"
#include "localization/translation_ids.h"
#include "support/language_text.h"

namespace {

using test_support::Text;

using engine::LogLevel;

// Words of letters: "3 hints\n$" has one.
size_t Words(const std::string& text) {
  size_t words = 0;
  bool inWord = false;
  // The bytes are read as unsigned because isalpha is undefined for negative values, which a
  // signed char gives from 0x80 up. Those bytes are parts of UTF-8 letters and count as letters,
  // so "café au" is two words and is not split at the accent.
  for (unsigned char c : text) {
    const bool letter = std::isalpha(c) || c >= 0x80;
    if (letter && !inWord) ++words;
    inWord = letter;
  }
  return words;
}

TEST(TranslationFile, ColumnsAreLanguagesAndRowsAreIds) {
  const auto languages = TranslationScriptableFile::LoadFromFile(
      "id\tEN \t fr\n"
      "play\tPlay\tJouer\n"
      "#note\t\t\n"
      "Welcome \tHello\\nthere\tBonjour\n"
      "\n"
      "   \tNobody\tPersonne\n"
      "only-en\tEnglish only\n"
      "spaced\t  Keep  \t\r\n");
  ASSERT_TRUE(languages);
  ASSERT_EQ(languages->size(), 2u);
  const Language& en = (*languages)[0];
  const Language& fr = (*languages)[1];
  EXPECT_EQ(en.id, "en");
  EXPECT_EQ(fr.id, "fr");
  EXPECT_TRUE(en.font.empty());
  EXPECT_EQ(Text(en, "play"), "Play");
  EXPECT_EQ(Text(fr, "play"), "Jouer");
  EXPECT_EQ(Text(en, "welcome"), "Hello\nthere");  // the id trimmed and lower-cased
  EXPECT_EQ(Text(fr, "welcome"), "Bonjour");
  EXPECT_EQ(Text(en, "#note"), "<none>");          // a comment, tabs and all
  EXPECT_EQ(Text(en, "only-en"), "English only");
  EXPECT_EQ(Text(fr, "only-en"), "<none>");        // no cell, no entry
  EXPECT_EQ(Text(en, "spaced"), "  Keep  ");       // texts are not trimmed
  // The French cell holds nothing but the "\r" of the line's "\r\n", and that is enough to make it
  // a text rather than a missing entry.
  EXPECT_EQ(Text(fr, "spaced"), "\r");             // a carriage return stays with the last cell
  // The four are play, welcome, only-en and spaced; the comment row is left out as well.
  EXPECT_EQ(en.items.size(), 4u);                  // the blank id and the trailing line feed add nothing
}

TEST(TranslationFile, DuplicatesAreKeptInFileOrder) {
  const auto languages = TranslationScriptableFile::LoadFromFile("id\ten\nok\tFirst\nok\tSecond\n");
  ASSERT_TRUE(languages);
  // Loading does not merge repeated ids. Both entries stay, which is what lets the test of the
  // shipped table below find an id written twice.
  ASSERT_EQ((*languages)[0].items.size(), 2u);
  EXPECT_EQ(Text((*languages)[0], "ok"), "First");
}

TEST(TranslationFile, ARowWithMoreTextsThanLanguagesRefusesTheWholeFile) {
  engine::Log::Capture capture;
  EXPECT_FALSE(TranslationScriptableFile::LoadFromFile("id\ten\nok\tOK\nplay\tPlay\tJouer\n"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "line 3"));
}

TEST(TranslationFile, AMissingTableIsLoggedAndTriedAgainNextTime) {
  TranslationScriptableFile::SetInstance(nullptr);
  engine::Resources::SetRoot(::testing::TempDir());
  {
    engine::Log::Capture capture;
    EXPECT_EQ(TranslationScriptableFile::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Failed to load the translation file"));
  }
  engine::Resources::SetRoot("");
  // The failure was not remembered: after the change of root the same call loads the table, with
  // no SetInstance in between.
  EXPECT_NE(TranslationScriptableFile::Instance(), nullptr);
  TranslationScriptableFile::SetInstance(nullptr);
}

// Clearing the instance before each test makes it load the file afresh instead of judging a table
// that another test has set. Clearing it afterwards keeps the loaded table out of later tests.
class ShippedTranslationFile : public ::testing::Test {
 protected:
  void SetUp() override { TranslationScriptableFile::SetInstance(nullptr); }
  void TearDown() override { TranslationScriptableFile::SetInstance(nullptr); }
};

TEST_F(ShippedTranslationFile, EnglishComesFirstWithOneTextPerId) {
  // The capture must be open before Languages() is called, since that call loads the file and its
  // errors would otherwise go uncounted.
  engine::Log::Capture capture;
  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  ASSERT_NE(languages, nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
  ASSERT_FALSE(languages->empty());
  const Language& en = languages->front();
  EXPECT_EQ(en.id, "en");
  std::set<std::string> seen;
  for (const KeyValueString& item : en.items) {
    // The second member of insert's result is false when the key was already in the set, which is
    // how a repeated id shows.
    EXPECT_TRUE(seen.insert(item.key).second) << "twice: " << item.key;
    EXPECT_EQ(item.key.find(' '), std::string::npos) << item.key;
    EXPECT_FALSE(item.value.empty()) << item.key;
    EXPECT_EQ(item.value.find('\r'), std::string::npos) << item.key;
  }
  const std::set<std::string_view> known(TranslationIds::ALL.begin(), TranslationIds::ALL.end());
  EXPECT_EQ(known.size(), TranslationIds::ALL.size());  // no id twice in the list either
}

TEST_F(ShippedTranslationFile, TheEconomyTextsHaveTheirMarks) {
  const Language& en = TranslationScriptableFile::Languages()->front();
  struct Case {
    std::string_view id;
    size_t marks;
  };
  for (const Case& c : {Case{TranslationIds::COINS, 0}, Case{TranslationIds::NO_COINS, 0},
                        Case{TranslationIds::NOT_ENOUGH_COINS, 0}, Case{TranslationIds::GET_COINS_AMOUNT, 1},
                        Case{TranslationIds::OUT_OF_HINTS, 0}, Case{TranslationIds::GET_ONE_HINT, 0},
                        Case{TranslationIds::BUY_3_HINTS, 1}, Case{TranslationIds::NUM_COINS, 1},
                        Case{TranslationIds::UNLOCK_NEW_VALUE, 1}, Case{TranslationIds::COST_WIN, 2},
                        Case{TranslationIds::DAILY_REWARD, 0}, Case{TranslationIds::WELCOME, 0},
                        Case{TranslationIds::CONGRATS, 0}, Case{TranslationIds::COLLECT, 0},
                        Case{TranslationIds::CLOSE, 0}}) {
    const std::string text = Text(en, std::string(c.id));
    ASSERT_NE(text, "<none>") << c.id;
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '$')), c.marks) << c.id;
  }
}

// The twenty languages in the order of LocalizationManager::Languages, and
// every translation keeps the English text's "$" marks and line breaks, so
// values land in every language.
TEST_F(ShippedTranslationFile, TwentyLanguagesKeepTheMarksOfTheEnglishTexts) {
  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  ASSERT_NE(languages, nullptr);
  ASSERT_EQ(languages->size(), LocalizationManager::LANGUAGE_COUNT);
  // The size is asserted first because i indexes LanguageCode too. A column moved in the file
  // fails here even if all twenty languages are present.
  for (size_t i = 0; i < languages->size(); ++i) EXPECT_EQ((*languages)[i].id, LocalizationManager::LanguageCode[i]);
  const Language& en = languages->front();
  auto count = [](const std::string& text, char c) { return std::count(text.begin(), text.end(), c); };
  for (const Language& language : *languages) {
    for (const KeyValueString& item : language.items) {
      const std::string english = Text(en, item.key);
      // An id that English lacks has no marks or line breaks to compare with, so it is passed
      // over.
      if (english == "<none>") continue;
      EXPECT_EQ(count(item.value, '$'), count(english, '$')) << language.id << " " << item.key;
      EXPECT_EQ(count(item.value, '\n'), count(english, '\n')) << language.id << " " << item.key;
      // A carriage return stays with the last cell of a line, so a table saved with "\r\n" line
      // ends is caught here.
      EXPECT_EQ(item.value.find('\r'), std::string::npos) << language.id << " " << item.key;
      // A sentence left in English is a gap; a shared single word ("OK", "Menu") is not.
      if (&language != &en && item.value == english) {
        // English is left out by address, as it would equal itself. An untranslated "Menu" has one
        // word and passes, while an untranslated "Not enough coins" has three and is reported.
        EXPECT_LE(Words(english), 1u) << language.id << " " << item.key << " is still English";
      }
    }
  }
}

}  // namespace
