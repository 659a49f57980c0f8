// The language-code table, the detection of the player's language among the
// twenty, the import of tables with odd or damaged headers and rows, the
// player's own choice, and the rich-text labels of the second table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/label.h"
#include "localization/font_manager.h"
#include "localization/language_choice.h"
#include "localization/language_codes.h"
#include "localization/localization_manager.h"
#include "localization/localization_table.h"
#include "localization/localized_rich_text.h"
#include "localization/right_to_left_mirror.h"
#include "localization/translation_manager.h"
#include "localization/translation_scriptable_file.h"
#include "support/language_text.h"

namespace {

using test_support::Text;

using engine::LogLevel;
using Languages = LocalizationManager::Languages;

// Pins the table by its size, its two ends and a few lookups by id, language name, number and
// country. Adding or removing an entry means changing the 391 here.
TEST(LanguageCodesTest, TheTableAndItsLookups) {
  EXPECT_EQ(LanguageCodes::codes().size(), 391u);
  EXPECT_EQ(LanguageCodes::codes().front().id, "ar");
  EXPECT_EQ(LanguageCodes::codes().back().id, "zu-ZA");
  // Ids are matched without regard to case, and the entry comes back in the table's own spelling:
  // "PT-br" finds "pt-BR". The null check is an ASSERT because the next lines dereference the
  // result, so a miss ends the test instead of crashing the run.
  ASSERT_NE(LanguageCodes::GetCodeFromId("PT-br"), nullptr);
  EXPECT_EQ(LanguageCodes::GetCodeFromId("PT-br")->id, "pt-BR");
  EXPECT_EQ(LanguageCodes::GetCodeFromId("PT-br")->hex, 1046);
  EXPECT_EQ(LanguageCodes::GetMainCodeFromId("pt-BR")->id, "pt");
  EXPECT_EQ(LanguageCodes::GetMainLanguageCode("english")->id, "en");
  const auto english = LanguageCodes::GetAllLanguageCodes("English");
  ASSERT_EQ(english.size(), 19u);
  EXPECT_EQ(english.front()->id, "en");
  EXPECT_EQ(english.back()->id, "en-ZW");
  EXPECT_EQ(LanguageCodes::GetCodeFromId("sr-Cyrl")->hex, 27674);
  EXPECT_EQ(LanguageCodes::GetCodeFromHex(2057)->id, "en-GB");
  EXPECT_EQ(LanguageCodes::GetCodeFromId("zh-Hant")->countries, std::vector<std::string>{"Han (Traditional variant)"});
  EXPECT_EQ(LanguageCodes::GetCodeFromId("es-E")->hex, 1034);
  EXPECT_EQ(LanguageCodes::GetCodeFromId("ven-ZA")->name, "South Africa");
  const auto brazil = LanguageCodes::GetCountryCodes("brazil");
  ASSERT_EQ(brazil.size(), 1u);
  EXPECT_EQ(brazil.front()->id, "pt-BR");
  EXPECT_EQ(LanguageCodes::GetCountryCodes("Serbia").size(), 2u);  // Cyrillic and Latin
  // A miss gives nullptr from the lookups that return one entry and an empty vector from
  // GetAllLanguageCodes, so callers of the former must test the pointer before use.
  EXPECT_EQ(LanguageCodes::GetCodeFromId("xx"), nullptr);
  EXPECT_EQ(LanguageCodes::GetCodeFromHex(-1), nullptr);
  EXPECT_TRUE(LanguageCodes::GetAllLanguageCodes("Klingon").empty());
  // Every one of the game's twenty codes is in the table, in this form.
  for (std::string_view code : LocalizationManager::LanguageCode) {
    ASSERT_NE(LanguageCodes::GetCodeFromId(code), nullptr) << code;
    // The lookup ignores case, so finding an entry is not enough: a game code written "pt-br"
    // would be found too. This comparison demands the exact spelling.
    EXPECT_EQ(LanguageCodes::GetCodeFromId(code)->id, code);
  }
}

// The language, the texts, the platform and the stored choice are shared static state. Each test
// therefore starts with both managers reset, no table, a new in-memory store and a platform whose
// locale it can set, and TearDown clears the same things for the tests that run next.
class LanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FrameLoop::InitForTests();
    previousPlatform_ = engine::Application::PlatformImpl();
    engine::Application::SetPlatformImpl(&platform_);
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
    LocalizationManager::Reset();
    TranslationManager::Reset();
    TranslationScriptableFile::SetInstance(nullptr);
  }
  void TearDown() override {
    LocalizationManager::Reset();
    TranslationManager::Reset();
    TranslationScriptableFile::SetInstance(nullptr);
    // platform_ is a member and dies with the fixture soon after this, so the application must get
    // its earlier platform back here or be left with a dangling pointer.
    engine::Application::SetPlatformImpl(previousPlatform_);
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
    engine::FrameLoop::InitForTests();
  }
  engine::HeadlessPlatform platform_{64, 64};
  engine::Platform* previousPlatform_ = nullptr;
};

// The detection of the twenty: by the language's English name, and through
// the locale when the platform cannot name it (or says only "Portuguese").
TEST_F(LanguagesTest, DetectionFromTheDevice) {
  struct Case {
    std::string locale;
    Languages expected;
  };
  // Both "_" and "-" separate the region, which does not matter for German ("de-AT"). For
  // Portuguese it decides: BR and PT pick their own entries, while AO matches neither and ends in
  // English, as do an empty locale and languages outside the twenty such as "sw".
  const Case cases[] = {
      {"en_US", Languages::English},       {"de_DE", Languages::German},      {"de-AT", Languages::German},
      {"pt_BR", Languages::PortugueseBR},  {"pt_PT", Languages::PortuguesePT}, {"pt_AO", Languages::English},
      {"hi_IN", Languages::Hindi},         {"zh_TW", Languages::Chinese},     {"zh-Hans-CN", Languages::Chinese},
      {"ja_JP", Languages::Japanese},      {"ar_EG", Languages::Arabic},      {"th_TH", Languages::Thai},
      {"sw_KE", Languages::English},       {"", Languages::English},          {"nb_NO", Languages::English},
      {"vi_VN", Languages::Vietnamese},    {"id_ID", Languages::Indonesian},  {"ko_KR", Languages::Korean},
  };
  LocalizationManager manager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    platform_.SetLocale(c.locale);
    EXPECT_EQ(manager.FromSystemLanguageToDefinedLanguage(), c.expected);
  }
  // Names are tried in value order: both Chinese forms give Chinese.
  EXPECT_EQ(LocalizationManager::FindMatchInEnum("ChineseTraditional"), Languages::Chinese);
  EXPECT_EQ(LocalizationManager::FindMatchInEnum("ChineseSimplified"), Languages::Chinese);
  EXPECT_EQ(LocalizationManager::FindMatchInEnum("Unknown"), Languages::English);
  // There is no name for Hindi, yet the cases above expect Hindi for "hi_IN", so that result has
  // to come from the locale itself.
  EXPECT_FALSE(LocalizationManager::SystemLanguageName("hi_IN"));
}

TEST_F(LanguagesTest, TheFirstManagerSetsTheLanguageAndLaterOnesDoNot) {
  platform_.SetLocale("ar_SA");
  int changes = 0;
  auto subscription = LocalizationManager::LocalizationChanged.Subscribe([&] { ++changes; });
  engine::Node* first = engine::Node::Create("First");
  // Adding the component is what starts the detection: the language, the direction and the event
  // are checked straight after it, with no frame run in between.
  first->AddComponent<LocalizationManager>();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Arabic);
  EXPECT_TRUE(LocalizationManager::IsLanguageRightToLeft());
  EXPECT_TRUE(LocalizationManager::Initialized());
  EXPECT_EQ(changes, 1);
  platform_.SetLocale("de_DE");
  engine::Node* second = engine::Node::Create("Second");
  auto* later = second->AddComponent<LocalizationManager>();
  // The newest manager becomes Instance(), but it does not detect again: the device now says
  // German, and Arabic stays without a second event. Otherwise a manager added later would switch
  // the language under the player.
  EXPECT_EQ(LocalizationManager::Instance(), later);
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Arabic);
  EXPECT_EQ(changes, 1);
}

// Headers in any case, with blanks, by English name; a code the table does
// not know stays usable under "NOT FOUND - ".
TEST_F(LanguagesTest, ImportTurnsOddHeadersIntoCanonicalCodes) {
  engine::Log::Capture capture;
  // Six header cells give five languages, since the first column holds the ids. Blanks are
  // trimmed, "French" resolves to "fr", and the languages keep the order of the columns.
  const std::vector<Language> languages =
      ImportTranslationTable("id\tEN \tpt-br\tFrench\t ZH-cn\tklingon\r\nplay\tPlay\tJogar\tJouer\t开始\tQapla\r\n");
  ASSERT_EQ(languages.size(), 5u);
  const std::vector<std::string> ids = {languages[0].id, languages[1].id, languages[2].id, languages[3].id,
                                        languages[4].id};
  EXPECT_EQ(ids, (std::vector<std::string>{"en", "pt-BR", "fr", "zh-CN", "NOT FOUND - klingon"}));
  EXPECT_EQ(Text(languages[4], "play"), "Qapla");  // no carriage return left at the end
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"klingon\" is not a known language code or name"));

  // The authoring import merges: a changed text is replaced in place.
  TranslationScriptableFile table;
  table.Load("id\ten\tfr\nplay\tPlay\tJouer\nback\tBack\tRetour\n");
  // A mark on a language that the next import does not mention: it survives if the import updates
  // the table, and is lost if the table is rebuilt.
  table.languages[1].font = "Kept";
  // "English" resolves to the existing "en", so "Start" replaces "Play" there, while "de" is new
  // and is appended at index 2. The id "back" is absent from this file and keeps its place and
  // text.
  table.Load("id\tEnglish\tde\nplay\tStart\tSpielen\n");
  ASSERT_EQ(table.languages.size(), 3u);
  EXPECT_EQ(table.languages[0].items.front().value, "Start");
  EXPECT_EQ(table.languages[0].items.back().key, "back");
  EXPECT_EQ(table.languages[1].font, "Kept");
  EXPECT_EQ(table.languages[2].id, "de");
  // A file that does not parse leaves the table as it was.
  table.Load("id\ten\nplay\tA\tB\n");
  EXPECT_EQ(table.languages[0].items.front().value, "Start");
}

// Damaged tables: each fault is a log line naming its line, and what is
// missing shows in English, never as an id or an empty label.
TEST_F(LanguagesTest, AMalformedTableIsLoggedLineByLineAndFallsBackToEnglish) {
  struct Case {
    std::string name;
    std::string file;
    std::string frenchPlay;  // what a French player sees for "play"
    std::string logged;
  };
  // In "bad header" the nameless third column is skipped together with its "x", and "fr" still
  // reads the fourth cell, "Jouer". The last two files yield no language, so there is no English
  // to fall back on and the text is empty. An empty last field means the log is not checked, not
  // that it must be silent.
  const Case cases[] = {
      {"short row", "id\ten\tfr\nplay\tPlay\n", "Play", "line 2 (\"play\") has no text for fr"},
      {"empty cell", "id\ten\tfr\nplay\tPlay\t\n", "Play", "line 2 (\"play\") has no text for fr"},
      {"stray tab", "id\ten\tfr\nplay\tPlay\tJouer\nback\tBack\t\tRetour\n", "Jouer", "line 3 (\"back\") has 3 texts"},
      {"bad header", "id\ten\t\tfr\nplay\tPlay\tx\tJouer\n", "Jouer", "line 1, column 3 has no language code"},
      {"trailing tabs", "id\ten\tfr\nplay\tPlay\tJouer\t\t\n", "Jouer", ""},
      {"empty file", "", "", "Translation file: empty"},
      {"blank header", "\t\nplay\tPlay\n", "", "line 1 names no language"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::Capture capture;
    auto table = std::make_shared<TranslationScriptableFile>();
    table->languages = ImportTranslationTable(c.file);
    TranslationScriptableFile::SetInstance(table);
    // The table is installed first and the manager reset after it, so "fr" is looked up in this
    // case's table and nothing kept from the previous case can answer for it.
    TranslationManager::Reset();
    TranslationManager::SetLanguage("fr");
    EXPECT_EQ(TranslationManager::GetText("play"), c.frenchPlay);
    if (!c.logged.empty()) {
      EXPECT_TRUE(capture.Contains(c.logged)) << c.logged;
    }
  }
}

TEST_F(LanguagesTest, TheChosenLanguageIsRememberedAndWinsOverTheDevice) {
  auto table = std::make_shared<TranslationScriptableFile>();
  table->languages = ImportTranslationTable("id\ten\tde\tja\nplay\tPlay\tSpielen\tプレイ\n");
  TranslationScriptableFile::SetInstance(table);
  platform_.SetLocale("de_DE");
  EXPECT_FALSE(LanguageChoice::Remembered());
  // One call does all of it: it matches "JA" without regard to case, switches the enum language
  // and the texts, and stores the code as "ja". The checks below read each of these places.
  EXPECT_TRUE(LanguageChoice::Choose("JA"));
  EXPECT_EQ(LanguageChoice::Current(), "ja");
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Japanese);
  EXPECT_EQ(TranslationManager::GetText("play"), "プレイ");
  EXPECT_EQ(engine::KeyValueStore::Current().GetString(LocalizationKeys::PREFS_LANGUAGE), "ja");
  {
    engine::Log::Capture capture;
    EXPECT_FALSE(LanguageChoice::Choose("tlh"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"tlh\" is not one of the game's languages"));
  }
  EXPECT_EQ(engine::KeyValueStore::Current().GetString(LocalizationKeys::PREFS_LANGUAGE), "ja");
  // The next run: the device says German, the stored choice says Japanese.
  LocalizationManager::Reset();
  TranslationManager::Reset();
  // The two resets clear the static state but not the store, which imitates a restart. The new
  // manager then prefers the stored "ja" to the device, which still says "de_DE".
  engine::Node::Create("Managers")->AddComponent<LocalizationManager>();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), Languages::Japanese);
  EXPECT_EQ(LanguageChoice::Current(), "ja");
  // A stored code the game does not know is logged and left alone.
  engine::KeyValueStore::Current().SetString(LocalizationKeys::PREFS_LANGUAGE, "tlh");
  engine::Log::Capture capture;
  EXPECT_FALSE(LanguageChoice::ApplyRemembered());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "The stored language \"tlh\""));
  EXPECT_EQ(engine::KeyValueStore::Current().GetString(LocalizationKeys::PREFS_LANGUAGE), "tlh");
}

TEST_F(LanguagesTest, RichTextLabelsFollowTheSecondTableAndItsLanguage) {
  LocalizationTable::ReadSheet("key\tEnglish\tArabic\tGerman\nlevel\tLevel\tالمستوى\n", "test");
  engine::Node* managers = engine::Node::Create("Managers");
  managers->AddComponent<LocalizationManager>();
  auto* fonts = managers->AddComponent<FontManager>();
  fonts->Fallback_Bold = "Fallback Bold";
  FontManager::LocalizedFonts arabic;
  // One flag per language, indexed by the value in the Languages enum, so the list needs its full
  // length before the Arabic flag can be set.
  arabic.languages.assign(LocalizationManager::LANGUAGE_COUNT, false);
  arabic.languages[static_cast<size_t>(Languages::Arabic)] = true;
  arabic.Regular = "Arabic Regular";
  arabic.Bold = "Arabic Bold";
  fonts->localizedFonts = {arabic};
  engine::Node* node = engine::Node::Create("Label");
  auto* label = node->AddComponent<engine::Label>();
  label->text = "authored";
  auto* rich = node->AddComponent<LocalizedRichText>();
  rich->font = FontManager::FontType::Bold;
  rich->SetLocalizationKey("level");
  rich->SetPrefix("(1 ");
  rich->SetSuffix(")");
  // Key, prefix and suffix are set before this frame, and the first text is checked after it.
  // Later changes of language or key show at once, so no more frames are run below.
  engine::FrameLoop::RunFrames(1);
  EXPECT_EQ(label->text, "(1 Level)");
  EXPECT_EQ(label->font, "Fallback Bold");
  EXPECT_EQ(label->direction, engine::TextDirection::Auto);

  LocalizationManager::SetLanguage(Languages::Arabic);
  // Right to left, the prefix and suffix as written: the layout orders them.
  EXPECT_EQ(label->text, "(1 المستوى)");
  EXPECT_EQ(label->direction, engine::TextDirection::RightToLeft);
  EXPECT_EQ(label->font, "Arabic Bold");
  LocalizationManager::SetLanguage(Languages::German);  // no German text: the English one
  EXPECT_EQ(label->text, "(1 Level)");
  rich->SetLocalizationKey("nothing");  // a key the table lacks: the label's own text
  // The label's text has been overwritten several times by now, so the component must have kept
  // "authored" from before its first change. The prefix and suffix still wrap it.
  EXPECT_EQ(label->text, "(1 authored)");
}

// Arabic puts a mirrored node on the other side of its parent, and back
// again for any other language; the board and anything without the
// component stay where they were authored.
TEST_F(LanguagesTest, RightToLeftMirrorsTheNodesThatCarryIt) {
  engine::Node* home = engine::Node::Create("Home");
  home->rect.Place({0, 1}, {60, -80}, {132, 132}, {0, 1});
  engine::Node* board = engine::Node::Create("Board");
  board->rect.Place({0, 0.5f}, {42, 0}, {996, 996}, {0, 0.5f});
  auto* mirror = home->AddComponent<RightToLeftMirror>();
  LocalizationManager::SetLanguage(Languages::Arabic);
  LocalizationManager::LanguageChanged();
  EXPECT_TRUE(mirror->Mirrored());
  // The anchors and the pivot move from x 0 to x 1 and the offset turns from 60 to -60, so the
  // node sits 60 in from the right edge instead of the left. The y values do not change.
  EXPECT_EQ(home->rect.anchorMin, engine::Vector2(1, 1));
  EXPECT_EQ(home->rect.anchorMax, engine::Vector2(1, 1));
  EXPECT_EQ(home->rect.pivot, engine::Vector2(1, 1));
  EXPECT_EQ(home->rect.anchoredPosition, engine::Vector2(-60, -80));
  EXPECT_EQ(board->rect.anchoredPosition, engine::Vector2(42, 0));
  LocalizationManager::LanguageChanged();  // told twice: still mirrored once
  // Flipping on each call would turn -60 back into 60 here, so the component has to know whether
  // it is already mirrored.
  EXPECT_EQ(home->rect.anchoredPosition, engine::Vector2(-60, -80));
  LocalizationManager::SetLanguage(Languages::German);
  LocalizationManager::LanguageChanged();
  EXPECT_FALSE(mirror->Mirrored());
  EXPECT_EQ(home->rect.anchorMin, engine::Vector2(0, 1));
  EXPECT_EQ(home->rect.anchoredPosition, engine::Vector2(60, -80));
}

// A label aligned to its start aligns right when its text reads right to left.
TEST_F(LanguagesTest, StartAlignedLabelsAlignRightForRightToLeftText) {
  engine::Label label;
  label.alignment = engine::TextAnchor::UpperLeft;
  struct Case {
    std::string text;
    engine::TextDirection direction;
    engine::TextAnchor alignment;
    engine::TextAlignment expected;
  };
  // With Auto the text decides, and digits do not count: "100 عملة" starts with a number and still
  // aligns right. A direction set on the label wins over the text, so "abc" goes right under
  // RightToLeft and "سلام" goes left under LeftToRight. Centred labels stay centred either way.
  const Case cases[] = {
      {"Choose difficulty", engine::TextDirection::Auto, engine::TextAnchor::UpperLeft, engine::TextAlignment::Left},
      {"اختر مستوى الصعوبة", engine::TextDirection::Auto, engine::TextAnchor::UpperLeft, engine::TextAlignment::Right},
      {"100 عملة", engine::TextDirection::Auto, engine::TextAnchor::MiddleLeft, engine::TextAlignment::Right},
      {"abc", engine::TextDirection::RightToLeft, engine::TextAnchor::LowerLeft, engine::TextAlignment::Right},
      {"سلام", engine::TextDirection::Auto, engine::TextAnchor::UpperCenter, engine::TextAlignment::Center},
      {"سلام", engine::TextDirection::LeftToRight, engine::TextAnchor::UpperLeft, engine::TextAlignment::Left},
  };
  for (const Case& c : cases) {
    label.text = c.text;
    label.direction = c.direction;
    label.alignment = c.alignment;
    EXPECT_EQ(label.Style(1).alignment, c.expected) << c.text;
  }
}

TEST_F(LanguagesTest, TheFirstFontPairThatMarksTheLanguageWins) {
  engine::Node* node = engine::Node::Create("Fonts");
  auto* fonts = node->AddComponent<FontManager>();
  // Builds a font pair that marks Chinese if its list of flags is long enough to reach that index.
  // Writing the flag without the size test would run past the end of a short list.
  auto pair = [](const std::string& name, size_t size) {
    FontManager::LocalizedFonts f;
    f.languages.assign(size, false);
    if (size > static_cast<size_t>(Languages::Chinese)) f.languages[static_cast<size_t>(Languages::Chinese)] = true;
    f.Regular = name + " Regular";
    f.Bold = name + " Bold";
    return f;
  };
  // "Short" has two flags and ends before Chinese, so the search must check the length and pass it
  // over. The other two both mark Chinese, and their order in the list decides. Neither marks
  // Thai, which therefore gets the fallback below.
  fonts->localizedFonts = {pair("Short", 2), pair("First", 20), pair("Second", 20)};
  fonts->Fallback_Regular = "Fallback";
  LocalizationManager::SetLanguage(Languages::Chinese);
  EXPECT_EQ(FontManager::GetFont(FontManager::FontType::Regular), "First Regular");
  EXPECT_EQ(FontManager::GetFont(FontManager::FontType::Bold), "First Bold");
  LocalizationManager::SetLanguage(Languages::Thai);
  EXPECT_EQ(FontManager::GetFont(FontManager::FontType::Regular), "Fallback");
}

}  // namespace
