#include "localization/language_choice.h"

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "localization/localization_manager.h"
#include "localization/translation_manager.h"

namespace {

// Both tables (the second one also picks the fonts and the CJK glyph forms).
bool Apply(std::string_view code) {
  const std::optional<LocalizationManager::Languages> language = LocalizationManager::FromCode(code);
  if (!language || TranslationManager::FindLanguage(LocalizationManager::Code(*language)) < 0) return false;
  LocalizationManager::SetLanguage(*language);
  TranslationManager::SetLanguage(LocalizationManager::Code(*language));
  return true;
}

}  // namespace

bool LanguageChoice::Choose(std::string_view code) {
  if (!Apply(code)) {
    engine::Log::Warning(std::string(TranslationManager::logID) + "\"" + std::string(code) +
                         "\" is not one of the game's languages; the language stays " + Current());
    return false;
  }
  engine::KeyValueStore::Current().SetString(LocalizationKeys::PREFS_LANGUAGE,
                                             std::string(LocalizationManager::Code(LocalizationManager::CurrentLanguage())));
  return true;
}

std::optional<std::string> LanguageChoice::Remembered() {
  engine::KeyValueStore& store = engine::KeyValueStore::Current();
  if (!store.HasKey(LocalizationKeys::PREFS_LANGUAGE)) return std::nullopt;
  return store.GetString(LocalizationKeys::PREFS_LANGUAGE);
}

bool LanguageChoice::ApplyRemembered() {
  const std::optional<std::string> code = Remembered();
  if (!code) return false;
  if (Apply(*code)) return true;
  // Kept as it is: a later version may know the language again.
  engine::Log::Warning(std::string(TranslationManager::logID) + "The stored language \"" + *code +
                       "\" is not one of the game's; the device's language is used");
  return false;
}

std::string LanguageChoice::Current() { return TranslationManager::CurrentLanguageCode(); }
