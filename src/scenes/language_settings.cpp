/*
 * Builds the settings row that shows the current language and the overlay list it opens. AddRow
 * makes the list first, hidden, because the row's button captures the list's node; a tap on a pill
 * hands the language's code to LanguageChoice and hides the list again, so nothing here stores the
 * choice. The enum value is the one index shared by the name table, the pill grid and the codes.
 */
#include "scenes/language_settings.h"

#include <string>

#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "localization/language_choice.h"
#include "localization/localization_manager.h"
#include "localization/localization_table.h"
#include "localization/localized_rich_text.h"
#include "scenes/game_ui_kit.h"

namespace language_settings {

namespace {

using engine::Node;
namespace palette = game_ui::palette;

// Each language in its own words, in the order of the twenty.
constexpr const char* OWN_NAMES[LocalizationManager::LANGUAGE_COUNT] = {
    "English",  "العربية",  "中文",   "Dansk",  "Nederlands", "Suomi",   "Français", "Deutsch",
    "हिन्दी",    "Bahasa Indonesia", "Italiano", "日本語", "한국어", "Português (Brasil)", "Português (Portugal)",
    "Русский", "Español", "ไทย", "Türkçe", "Tiếng Việt"};

Node* BuildList(Node* screen) {
  Node* root = Node::Create("LanguageList", screen);
  root->rect.Stretch();
  game_ui::AddImage(root, nullptr, palette::DIM.WithAlpha(0.6f), /*raycast=*/true);
  // Tapping the dim closes the list, the language unchanged.
  root->AddComponent<engine::Button>()->onClick.Add([root] { root->SetActive(false); });
  Node* card = game_ui::Place(root, "Card", {0.5f, 0.5f}, {0, 0}, {984, 1560});
  game_ui::ShapedPicture(card, "Picture", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED)
      ->raycastTarget = true;  // presses on the card stay off the dim
  game_ui::Translate(game_ui::AddLabel(game_ui::Place(card, "Title", {0.5f, 1}, {0, -90}, {860, 90}), "Label",
                                       "Language", 64, true, palette::INK),
                     "language");
  for (int i = 0; i < LocalizationManager::LANGUAGE_COUNT; ++i) {
    const auto language = static_cast<LocalizationManager::Languages>(i);
    // Two columns, filled left to right: index 3 gives x 228 and y -210 - 132 = -342. The steps of
    // 456 and 132 leave 16 units between pills of 440 by 116.
    const float x = i % 2 == 0 ? -228.f : 228.f;
    const float y = -210.f - 132.f * static_cast<float>(i / 2);
    engine::Button* button = game_ui::PillButton(card, std::string(LocalizationManager::Name(language)).c_str(),
                                                 {0.5f, 1}, {x, y}, {440, 116}, game_ui::PillKind::Secondary,
                                                 OWN_NAMES[i]);
    if (engine::Label* caption = game_ui::Caption(button)) {
      caption->fontSize = 40;
      // Lets a long name shrink from 40 to no less than 32 to fit its pill.
      caption->bestFit = true;
      caption->bestFitMinSize = 32;
    }
    // The lambda copies `language`, since the loop variable is gone by the time of a tap.
    button->onClick.Add([root, language] {
      LanguageChoice::Choose(LocalizationManager::Code(language));
      root->SetActive(false);
    });
  }
  root->SetActive(false);
  return root;
}

}  // namespace

void AddRow(Node* content, Node* screen, float top) {
  Node* list = BuildList(screen);
  // `top` counts downwards from the content's top edge while layout y grows upwards, hence the
  // minus sign; the pivot puts the row's own top edge there.
  Node* row = game_ui::Place(content, "LanguageRow", {0.5f, 1}, {0, -top}, {984, 150}, {0.5f, 1});
  game_ui::ShapedPicture(row, "Picture", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED)
      ->raycastTarget = true;
  auto* button = row->AddComponent<engine::Button>();
  button->onClick.Add([list] { list->SetActive(true); });
  Node* nameNode = game_ui::Place(row, "Name", {0, 0.5f}, {48, 0}, {420, 90}, {0, 0.5f});
  game_ui::Translate(
      game_ui::AddLabel(nameNode, "Label", "Language", 44, true, palette::INK, engine::TextAnchor::MiddleLeft),
      "language");
  Node* valueNode = game_ui::Place(row, "Value", {1, 0.5f}, {-48, 0}, {460, 90}, {1, 0.5f});
  engine::Label* value =
      game_ui::AddLabel(valueNode, "Label", "English", 40, false, palette::INK_2, engine::TextAnchor::MiddleRight);
  // LocalizedRichText takes over the label's text through its key; "English" is what the label
  // starts with.
  auto* own = value->node()->AddComponent<LocalizedRichText>();
  own->SetLocalizationKey("language-name");
}

}  // namespace language_settings
