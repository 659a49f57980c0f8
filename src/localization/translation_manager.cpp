#include "localization/translation_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/application.h"
#include "engine/log.h"
#include "localization/translation_scriptable_file.h"

namespace {

const KeyValueString* Find(const Language& language, std::string_view id) {
  for (const KeyValueString& item : language.items)
    if (item.key == id) return &item;
  return nullptr;
}

}  // namespace

TranslationManager& TranslationManager::Instance() {
  Init();
  return *instance;
}

void TranslationManager::Init() {
  if (instance) return;
  instance = std::make_unique<TranslationManager>();
  instance->LoadSystemLanguage();
}

void TranslationManager::Reset() { instance.reset(); }

void TranslationManager::LoadSystemLanguage() {
  const std::string prefix(logID);
  std::string system = engine::Application::SystemLocale();
  std::transform(system.begin(), system.end(), system.begin(), [](unsigned char c) {
    return c == '_' ? '-' : static_cast<char>(std::tolower(c));
  });
  engine::Log::Info(prefix + "System language: " + system);

  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  if (!languages) return;  // the table's own error line says why
  languageIndex = 0;
  auto exact = std::find_if(languages->begin(), languages->end(), [&](const Language& l) { return l.id == system; });
  if (exact != languages->end()) {
    languageIndex = static_cast<int>(exact - languages->begin());
    engine::Log::Info(prefix + "Language supported");
  } else {
    const std::string partial = system.substr(0, system.find('-'));
    auto regional = std::find_if(languages->begin(), languages->end(),
                                 [&](const Language& l) { return l.id.starts_with(partial); });
    if (regional != languages->end()) {
      languageIndex = static_cast<int>(regional - languages->begin());
      engine::Log::Info(prefix + "Regional language not supported, using world version instead: " + partial);
    } else {
      engine::Log::Info(prefix + "Language not supported");
    }
  }
  if (languageIndex < static_cast<int>(languages->size()))
    engine::Log::Info(prefix + "Setted language: " + (*languages)[static_cast<size_t>(languageIndex)].id);
}

const Language* TranslationManager::CurrentLanguage() {
  const int index = Instance().languageIndex;
  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  if (!languages || index < 0 || index >= static_cast<int>(languages->size())) return nullptr;
  return &(*languages)[static_cast<size_t>(index)];
}

bool TranslationManager::GetText(std::string_view id, std::string& result, std::string& font) {
  result.clear();
  font.clear();
  const Language* language = CurrentLanguage();
  const KeyValueString* item = language ? Find(*language, id) : nullptr;
  if (!item) {
    engine::Log::Warning("text \"" + std::string(id) + "\" not found");
    return false;
  }
  result = item->value;
  font = language->font;
  return true;
}

std::string TranslationManager::GetText(std::string_view id) {
  std::string text;
  std::string font;
  GetText(id, text, font);
  return text;
}
