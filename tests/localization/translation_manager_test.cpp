// Choosing the language from the device locale, looking texts up, filling
// their "$" marks, and labels that translate themselves.
#include "localization/translation_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/label.h"
#include "localization/text_translation.h"
#include "localization/translation_scriptable_file.h"

using engine::LogLevel;

namespace {

// Fixture that puts a headless platform and an in-memory table in place of the real ones. The
// platform, the table and TranslationManager's choice of language are static state shared by the
// whole test program, so TearDown has to put back whatever SetUp or a test replaced. The manager
// picks its language on first use after Reset and then keeps it, which is why both helpers end
// with Reset.
class TranslationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FrameLoop::InitForTests();
    // Read before the next line replaces it, or TearDown would have only the fixture's own
    // platform to put back.
    previousPlatform_ = engine::Application::PlatformImpl();
    engine::Application::SetPlatformImpl(&platform_);
    developmentBuild_ = engine::Application::isDevelopmentBuild();
    // The order gives the column numbers the tests expect: en 0, pt-BR 1, pt-PT 2, fr 3.
    UseTable({"en", "pt-BR", "pt-PT", "fr"});
  }
  void TearDown() override {
    TranslationManager::Reset();
    TranslationScriptableFile::SetInstance(nullptr);
    // platform_ dies with the fixture, so the application must stop pointing at it here.
    engine::Application::SetPlatformImpl(previousPlatform_);
    engine::Application::SetDevelopmentBuild(developmentBuild_);
    engine::FrameLoop::InitForTests();
  }

  // Each language says its own name for "hello"; only English has "play".
  static void UseTable(const std::vector<std::string>& codes) {
    auto table = std::make_shared<TranslationScriptableFile>();
    for (const std::string& code : codes) {
      Language language(code);
      // "win" carries two marks, so that the filling order can be seen.
      language.items = {{"hello", "hello in " + code}, {"win", "Win $ coins and $ hints"}};
      if (code == "en") language.items.push_back({"play", "Play"});
      // French is the one column given a font here; the font tests tell a language with a font
      // from one without by it.
      if (code == "fr") language.font = "NotoSerif";
      table->languages.push_back(language);
    }
    TranslationScriptableFile::SetInstance(table);
    // Without this, an index chosen from the former table would be used on the new one.
    TranslationManager::Reset();
  }
  void UseLocale(const std::string& locale) {
    platform_.SetLocale(locale);
    TranslationManager::Reset();
  }

  engine::HeadlessPlatform platform_{64, 64};
  engine::Platform* previousPlatform_ = nullptr;
  bool developmentBuild_ = false;
};

TEST_F(TranslationManagerTest, TheLanguageFollowsTheDeviceLocale) {
  struct Case {
    std::string locale;
    int index;
    std::string line;
  };
  // pt_AO has no column of its own and falls back to the language alone, landing on 1, the first
  // of the two Portuguese columns. sw_KE matches nothing at all and gets column 0.
  const Case cases[] = {
      {"en_US", 0, "LANGUAGE - Regional language not supported, using world version instead: en"},
      {"fr_FR", 3, "LANGUAGE - Regional language not supported, using world version instead: fr"},
      {"fr", 3, "LANGUAGE - Language supported"},
      // Codes compare without regard to case: pt_PT finds the column "pt-PT".
      {"pt_PT", 2, "LANGUAGE - Language supported"},
      {"pt_BR", 1, "LANGUAGE - Language supported"},
      {"pt_AO", 1, "LANGUAGE - Regional language not supported, using world version instead: pt"},
      {"sw_KE", 0, "LANGUAGE - Language not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    UseLocale(c.locale);
    // Capturing can start after UseLocale because Reset only forgets the choice; the messages come
    // when Instance() below chooses again.
    engine::Log::Capture capture;
    EXPECT_EQ(TranslationManager::Instance().languageIndex, c.index);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, c.line));
    std::string system = c.locale;
    // The log names the locale in lower case with a hyphen, so pt_PT is expected as pt-pt. The
    // cast to unsigned char keeps std::tolower defined for negative chars.
    for (char& ch : system) ch = ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "LANGUAGE - System language: " + system));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "LANGUAGE - Setted language: "));
  }
}

TEST_F(TranslationManagerTest, TheLanguageIsChosenOncePerRun) {
  UseLocale("fr_FR");
  EXPECT_EQ(TranslationManager::GetText("hello"), "hello in fr");
  // Set on the platform directly, since UseLocale would also reset the manager and hide what is
  // tested.
  platform_.SetLocale("en_US");
  EXPECT_EQ(TranslationManager::GetText("hello"), "hello in fr");
}

TEST_F(TranslationManagerTest, AMissingIdGivesTheEmptyTextAndAWarning) {
  UseLocale("fr_FR");
  // "HELLO" fails because GetText compares ids with regard to case, unlike language codes.
  for (const std::string id : {"", "HELLO", "nothing"}) {
    SCOPED_TRACE(id);
    engine::Log::Capture capture;
    EXPECT_EQ(TranslationManager::GetText(id), "");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "text \"" + id + "\" not found"));
  }
  // Filled beforehand, so the checks prove that a failed lookup clears both strings rather than
  // leaving them alone.
  std::string text = "x", font = "y";
  EXPECT_FALSE(TranslationManager::GetText("nothing", text, font));
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(font.empty());
  EXPECT_TRUE(TranslationManager::GetText("hello", text, font));
  EXPECT_EQ(font, "NotoSerif");
}

// A gap in a language's column shows the English text, in that language's
// font, rather than an id or nothing.
TEST_F(TranslationManagerTest, ATextMissingInTheLanguageIsTheEnglishOne) {
  UseLocale("fr_FR");
  engine::Log::Capture capture;
  std::string text, font;
  EXPECT_TRUE(TranslationManager::GetText("play", text, font));
  EXPECT_EQ(text, "Play");
  EXPECT_EQ(font, "NotoSerif");
  // Falling back to English counts as a success, so it must not warn as an unknown id does.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(TranslationManagerTest, TheChosenLanguageReplacesTheDevicesAndIsAnnounced) {
  UseLocale("fr_FR");
  int announced = 0;
  auto subscription = TranslationManager::onLanguageChanged.Subscribe([&] { ++announced; });
  struct Case {
    std::string code;
    bool chosen;
    std::string column;
  };
  // Starting from fr, the first three codes each change the column, which makes the three
  // announcements counted below. The last two are refused and leave "en" from the case before
  // them.
  const Case cases[] = {
      {"PT-pt", true, "pt-PT"}, {"pt-AO", true, "pt-BR"}, {"en", true, "en"}, {"xx", false, "en"}, {"", false, "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TranslationManager::SetLanguage(c.code), c.chosen);
    EXPECT_EQ(TranslationManager::CurrentLanguageCode(), c.column);
  }
  EXPECT_EQ(announced, 3);
  EXPECT_TRUE(TranslationManager::SetLanguage("en"));  // no change: no announcement
  EXPECT_EQ(announced, 3);
}

TEST_F(TranslationManagerTest, WithoutATableEveryLookupIsEmpty) {
  // The table exists but has no languages, so there is not even an English column to fall back on.
  TranslationScriptableFile::SetInstance(std::make_shared<TranslationScriptableFile>());
  TranslationManager::Reset();
  engine::Log::Capture capture;
  EXPECT_EQ(TranslationManager::GetText("play"), "");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "text \"play\" not found"));
}

TEST_F(TranslationManagerTest, MarksAreFilledInOrder) {
  struct Case {
    std::vector<int> values;
    std::string text;
  };
  // Each value takes the next mark from the left. With too few values the remaining marks stay in
  // the text, and surplus values such as the 7 are dropped.
  for (const Case& c : {Case{{10, 2}, "Win 10 coins and 2 hints"}, Case{{10}, "Win 10 coins and $ hints"},
                        Case{{10, 2, 7}, "Win 10 coins and 2 hints"}, Case{{}, "Win $ coins and $ hints"}}) {
    EXPECT_EQ(TranslationManager::ReplaceValues("Win $ coins and $ hints", "$", std::span<const int>(c.values)),
              c.text);
  }
  UseLocale("en_US");
  EXPECT_EQ(TranslationManager::GetText("win", "$", {1000, 3}), "Win 1000 coins and 3 hints");
  EXPECT_EQ(TranslationManager::GetText("nothing", "$", {1}), "");
  // The mark is literal text; values go in as they are and are not marks themselves.
  EXPECT_EQ(TranslationManager::ReplaceValues("a .* b .*", ".*", {"$", "x"}), "a $ b x");
  // The search goes on behind the inserted value. If it began again at the start, "y" would
  // replace the "{0}" just put in and give "y and {0}".
  EXPECT_EQ(TranslationManager::ReplaceValues("{0} and {0}", "{0}", {"{0}", "y"}), "{0} and y");
  // An empty mark would be found at every position, so it has to leave the text unchanged.
  EXPECT_EQ(TranslationManager::ReplaceValues("no marks", "", {1}), "no marks");
}

TEST_F(TranslationManagerTest, LabelsTranslateThemselvesEachTimeTheyAreEnabled) {
  UseLocale("fr_FR");
  engine::Node* node = engine::Node::Create("Label");
  auto* label = node->AddComponent<engine::Label>();
  label->text = "authored";
  // The component translates as it is added, so the label must already be on the node. "Hello"
  // finds the id "hello" here, although GetText itself is strict about case.
  auto* translation = node->AddComponent<TextTranslation>("Hello");
  int finished = 0;
  translation->OnFinishTranslation.Add([&] { ++finished; });
  EXPECT_EQ(label->text, "hello in fr");
  EXPECT_EQ(label->font, "NotoSerif");
  EXPECT_TRUE(translation->finishedTranslation);
  // Overwrites the translation, so that the text seen after re-enabling can only come from a new
  // lookup.
  translation->SetText("changed");
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(label->text, "hello in fr");
  EXPECT_EQ(finished, 1);  // the first translation ran before anybody listened
}

TEST_F(TranslationManagerTest, EnabledLabelsFollowAChangeOfLanguage) {
  UseLocale("fr_FR");
  engine::Node* node = engine::Node::Create("Label");
  auto* label = node->AddComponent<engine::Label>();
  // Set before the translation is added, because that already replaces it with the French font.
  label->font = "Authored";
  auto* translation = node->AddComponent<TextTranslation>("hello");
  int finished = 0;
  translation->OnFinishTranslation.Add([&] { ++finished; });
  EXPECT_EQ(label->font, "NotoSerif");
  TranslationManager::SetLanguage("pt-BR");
  EXPECT_EQ(label->text, "hello in pt-BR");
  EXPECT_EQ(label->font, "Authored");  // the language names no font: the label's own comes back
  EXPECT_EQ(finished, 1);              // so that filled-in values are filled anew
  node->SetActive(false);
  TranslationManager::SetLanguage("en");
  EXPECT_EQ(label->text, "hello in pt-BR");  // a hidden label translates when shown again
  node->SetActive(true);
  EXPECT_EQ(label->text, "hello in en");
  engine::Node::Destroy(node);
  // Gives the destruction a frame to complete, so that the change of language below meets no
  // listener from this label.
  engine::FrameLoop::RunFrames(1);
  TranslationManager::SetLanguage("fr");  // nobody left to call
}

TEST_F(TranslationManagerTest, AMissingIdKeepsTheLabelsTextAndMarksItInDevelopment) {
  for (bool development : {false, true}) {
    SCOPED_TRACE(development ? "development" : "release");
    engine::Application::SetDevelopmentBuild(development);
    engine::Node* node = engine::Node::Create("Label");
    auto* label = node->AddComponent<engine::Label>();
    label->text = "authored";
    // Any colour other than magenta will do; it makes the marking visible as a change.
    label->color = engine::Color::Hex(0x272838);
    auto* translation = node->AddComponent<TextTranslation>("missing-id");
    EXPECT_EQ(label->text, "authored");
    // A failed lookup still counts as finished, so code that waits for the flag is not held up by
    // a missing id.
    EXPECT_TRUE(translation->finishedTranslation);
    EXPECT_EQ(label->color == engine::Color(1, 0, 1, 1), development);
  }
}

}  // namespace
