/*
 * Applies a language code and remembers it. Storing comes after a successful apply, so a refused
 * code never overwrites an earlier choice.
 */
#include "localization/language_choice.h"

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "localization/translation_manager.h"

bool LanguageChoice::Choose(std::string_view code) {
  if (!LocalizationManager::ApplyCode(code)) {
    engine::Log::Warning(std::string(TranslationManager::logID) + "\"" + std::string(code) +
                         "\" is not one of the game's languages; the language stays " + Current());
    return false;
  }
  // Stores the code of the language now current, not the caller's text, so differences in case or
  // separator do not reach the store.
  engine::KeyValueStore::Current().SetString(LocalizationKeys::PREFS_LANGUAGE,
                                             std::string(LocalizationManager::Code(LocalizationManager::CurrentLanguage())));
  return true;
}

std::string LanguageChoice::Current() { return TranslationManager::CurrentLanguageCode(); }
