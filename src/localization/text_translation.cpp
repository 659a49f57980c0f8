/*
 * Looks up the text and font of an id and writes them into one of two label fields, chosen by
 * `type`. Enabling translates at once and then subscribes to language changes; each pass ends by
 * raising OnFinishTranslation, whether or not a text was found.
 */
#include "localization/text_translation.h"

#include <algorithm>
#include <cctype>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/node.h"
#include "localization/translation_manager.h"
#include "localization/translation_scriptable_file.h"

namespace {
constexpr engine::Color MISSING_ID_COLOR{1, 0, 1, 1};
constexpr float MIN_FONT_SIZE = 32;
}

std::string TextTranslation::Id() const {
  std::string lower = id;
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string TextTranslation::Text() const {
  if (const engine::Label* label = textComponent.Get()) return label->text;
  if (const engine::Label* label = richTextComponent.Get()) return label->text;
  return {};
}

void TextTranslation::Awake() {
  // Targets assigned beforehand win, and `type` is then left as it was set.
  if (textComponent || richTextComponent) return;
  if (auto* label = GetComponent<engine::Label>()) {
    textComponent = label;
    type = Type::Text;
  }
}

void TextTranslation::OnEnable() {
  Translate();
  languageChanged_ = TranslationManager::onLanguageChanged.Subscribe([this] { Translate(); });
}

void TextTranslation::Translate() {
  engine::Label* target = nullptr;
  if (type == Type::Text) target = textComponent.Get();
  if (type == Type::RichText) target = richTextComponent.Get();
  if (target) {
    std::string text;
    std::string font;
    if (TranslationManager::GetText(Id(), text, font)) {
      target->text = std::move(text);
      // Long languages: a text that cannot wrap into its rectangle shrinks,
      // down to the smallest size the game uses, rather than spill over.
      if (!target->bestFit) {
        target->bestFit = true;
        // The minimum never exceeds the authored size: 48 may shrink to 32, while 24 stays at 24.
        // A label that already had bestFit keeps its own minimum.
        target->bestFitMinSize = std::min(target->fontSize, MIN_FONT_SIZE);
      }
      // Taken once, before the first overwrite; later the label may hold another language's font.
      if (!haveAuthoredFont_) {
        authoredFont_ = target->font;
        haveAuthoredFont_ = true;
      }
      target->font = font.empty() ? authoredFont_ : font;
    } else {
      const TranslationScriptableFile* table = TranslationScriptableFile::Instance();
      if (engine::Application::isDevelopmentBuild() && table && table->debugMissingIds) {
        target->color = MISSING_ID_COLOR;
        engine::Log::Warning("text \"" + Id() + "\" not found", this);
      }
    }
  }
  // Also reached without a target or a text, so that screens waiting for the event are not left
  // waiting.
  OnFinishTranslating();
}

void TextTranslation::OnFinishTranslating() {
  finishedTranslation = true;
  OnFinishTranslation.Raise();
}

void TextTranslation::SetText(std::string_view text) {
  if (auto* label = textComponent.Get()) label->text = std::string(text);
  if (auto* label = richTextComponent.Get()) label->text = std::string(text);
}
