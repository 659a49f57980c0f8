// Every translated label of the Game scene, in each of the twenty languages,
// fits its rectangle: no line wider than it, no block taller, no word cut
// between letters. Values go in as three digits, the widest the menus show.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/play_test_support.h"
#include "engine/text/text_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localization/language_choice.h"
#include "localization/localization_manager.h"
#include "localization/text_translation.h"
#include "localization/translation_manager.h"

namespace {

using engine::Node;

// Ten languages per test, so each stays short.
class LabelFitTest : public play_test::PlayTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    LanguageChoice::Choose("en");
    PlayTest::TearDown();
  }

  static void ForEachNode(Node* node, const std::function<void(Node*)>& visit) {
    visit(node);
    for (const auto& child : node->children()) ForEachNode(child.get(), visit);
  }

  static std::string Path(const Node* node) {
    std::string path = node->name();
    for (const Node* p = node->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
  }
};

// The screens are shown (their layouts then run), and the labels they
// show are measured as the renderer would draw them.
TEST_P(LabelFitTest, NoTranslatedLabelOverflowsInAnyLanguage) {
  const char* screens[] = {"Canvas/GameScreen",           "Canvas/MainMenu/Screens/Main",
                           "Canvas/MainMenu/Screens/Settings", "Canvas/MainMenu/LevelSelection",
                           "Canvas/PortraitCompletion",   "Canvas/DailyIntroduction"};
  size_t checked = 0;
  std::vector<std::string> overflowing;
  constexpr int PER_TEST = 10;
  for (int i = GetParam() * PER_TEST; i < (GetParam() + 1) * PER_TEST; ++i) {
    const std::string_view code = LocalizationManager::LanguageCode[static_cast<size_t>(i)];
    ASSERT_TRUE(LanguageChoice::Choose(code));
    // All screens at once (they overlap, but each label keeps its own rectangle).
    std::vector<std::pair<Node*, bool>> shown;
    for (const char* path : screens) {
      Node* screen = Node::Find(path);
      ASSERT_TRUE(screen) << path;
      shown.emplace_back(screen, screen->activeSelf());
      screen->SetActive(true);
    }
    engine::FrameLoop::RunFrames(2);  // texts, then the layouts that size to them
    for (const auto& [screen, wasActive] : shown) {
      ForEachNode(screen, [&](Node* node) {
        auto* label = node->GetComponent<engine::Label>();
        auto* translation = node->GetComponent<TextTranslation>();
        if (!label || !translation || !node->activeInHierarchy()) return;
        std::string text = TranslationManager::GetText(translation->Id());
        if (text.empty()) return;
        for (size_t at; (at = text.find('$')) != std::string::npos;) text.replace(at, 1, "888");
        const engine::Rect box = node->WorldRect();
        ++checked;
        const float scale = engine::Canvas::ScaleFactorOf(node);
        engine::TextStyle style = label->Style(scale);
        engine::TextRenderer& renderer = engine::TextRenderer::Shared();
        // As the label draws it (best fit shrinks first): no line wider than
        // the rectangle, no word cut, and its lines within the height. Lines
        // count at 1.25 × the size drawn: the faces of Arabic, Thai and CJK
        // reach further above and below than their letters do.
        const engine::TextImagePtr image = renderer.Render(style, text, box.width, label->bestFit ? box.height : 0);
        const float px = image->pixelSize;
        const bool wide = !renderer.Fits(style, text, box.width, 0) && !image->fits;
        const bool tall = static_cast<float>(image->lineCount) * px * 1.25f > box.height + 0.25f * px;
        if (wide || tall)
          overflowing.push_back(std::string(code) + ": " + Path(node) + " \"" + text + "\" in " +
                                std::to_string(image->lineCount) + " lines of " + std::to_string(static_cast<int>(px)) +
                                " px, " + std::to_string(static_cast<int>(image->size.x)) + " wide, in " +
                                std::to_string(static_cast<int>(box.width)) + " x " +
                                std::to_string(static_cast<int>(box.height)));
      });
    }
    for (const auto& [screen, wasActive] : shown) screen->SetActive(wasActive);
  }
  EXPECT_GT(checked, 10u * 20u);
  for (const std::string& line : overflowing) ADD_FAILURE() << line;
}

// The settings row opens the list; a language from it is chosen, remembered
// and shown on the row in its own name; tapping the dim leaves it as it was.
class LanguageListTest : public play_test::PlayTest {
 protected:
  void TearDown() override {
    LanguageChoice::Choose("en");
    PlayTest::TearDown();
  }
};

TEST_F(LanguageListTest, TheSettingsListChoosesAndRemembersALanguage) {
  Node* list = Node::Find("Canvas/MainMenu/Screens/Settings/LanguageList");
  Node* row = Node::Find("Canvas/MainMenu/Screens/Settings/Content/List/Content/LanguageSlot/LanguageRow");
  ASSERT_TRUE(list && row);
  Node::Find("Canvas/MainMenu/Screens/Settings")->SetActive(true);
  engine::FrameLoop::RunFrames(2);
  EXPECT_FALSE(list->activeSelf());
  row->GetComponent<engine::Button>()->onClick.Raise();
  EXPECT_TRUE(list->activeSelf());
  list->FindChild("Card/Japanese")->GetComponent<engine::Button>()->onClick.Raise();
  engine::FrameLoop::RunFrames(2);
  EXPECT_FALSE(list->activeSelf());
  EXPECT_EQ(LanguageChoice::Current(), "ja");
  EXPECT_EQ(LanguageChoice::Remembered(), std::optional<std::string>("ja"));
  EXPECT_EQ(row->FindChild("Name/Label")->GetComponent<engine::Label>()->text, "言語");
  EXPECT_EQ(row->FindChild("Value/Label")->GetComponent<engine::Label>()->text, "日本語");
  row->GetComponent<engine::Button>()->onClick.Raise();
  list->GetComponent<engine::Button>()->onClick.Raise();
  EXPECT_FALSE(list->activeSelf());
  EXPECT_EQ(LanguageChoice::Current(), "ja");
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitTest, ::testing::Range(0, LocalizationManager::LANGUAGE_COUNT / 10));

}  // namespace
