/*
 * Composes prefix, translated text and suffix into the label on the same node. Start does it first
 * and then subscribes to language changes; the setters store their value and redo the whole
 * composition, but only once started.
 */
#include "localization/localized_rich_text.h"
#include "engine/node.h"

#include "localization/localization_manager.h"

void LocalizedRichText::Awake() {
  textMesh = GetComponent<engine::Label>();
  // Must run before the first Localize overwrites the label, or the authored text would be lost as
  // a fallback.
  if (FallbackText.empty() && textMesh) FallbackText = textMesh->text;
}

void LocalizedRichText::Start() {
  started_ = true;
  Localize();
  changed_ = LocalizationManager::LocalizationChanged.Subscribe([this] { Localize(); });
}

void LocalizedRichText::SetLocalizationKey(std::string key) {
  localizationKey_ = std::move(key);
  // Before Start the value is only stored; Start's own Localize picks it up.
  if (started_) Localize();
}

void LocalizedRichText::SetPrefix(std::string prefix) {
  prefix_ = std::move(prefix);
  if (started_) Localize();
}

void LocalizedRichText::SetSuffix(std::string suffix) {
  suffix_ = std::move(suffix);
  if (started_) Localize();
}

void LocalizedRichText::Localize() {
  std::string text = FallbackText;
  if (LocalizationManager::Instance()) {
    std::string localized = LocalizationManager::Localize(localizationKey_);
    // A key the table lacks keeps the fallback: never an empty label.
    if (!localized.empty()) text = std::move(localized);
  }
  // The font is chosen again on each pass, since it depends on the language as well as on `font`.
  if (FontManager::Instance() && textMesh) textMesh->font = FontManager::GetFont(font);
  SetText(prefix_, text, suffix_, LocalizationManager::IsLanguageRightToLeft());
}

void LocalizedRichText::SetText(std::string_view prefix, std::string_view localizedText, std::string_view suffix,
                                bool isRightToLeft) {
  engine::Label* label = textMesh.Get();
  if (!label) return;
  label->direction = isRightToLeft ? engine::TextDirection::RightToLeft : engine::TextDirection::Auto;
  label->text = std::string(prefix) + std::string(localizedText) + std::string(suffix);
}
