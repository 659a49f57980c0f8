/*
 * Looks up texts by id in the chosen language's column and fills gaps from the English one. The
 * manager keeps only a position in the table; the columns are fetched again through
 * TranslationScriptableFile::Languages() for each lookup. First use creates the manager and picks
 * the position from the device locale, and SetLanguage may move it later and then tell the
 * listeners. A lookup goes from CurrentLanguage to Find, and on to English when the entry is
 * absent or empty.
 */
#include "localization/translation_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/application.h"
#include "engine/log.h"
#include "localization/translation_scriptable_file.h"

namespace {

// A linear scan in which the first of two equal keys wins. The comparison is exact, so "Play" does
// not find the stored "play". The result points into `items` and must not be kept across changes
// to the table.
const KeyValueString* Find(const Language& language, std::string_view id) {
  for (const KeyValueString& item : language.items)
    if (item.key == id) return &item;
  return nullptr;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // UTF-8 bytes can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Codes compare without regard to case: the device says "pt-br", the table "pt-BR".
int FindExact(const std::vector<Language>& languages, std::string_view code) {
  const std::string wanted = Lower(code);
  for (size_t i = 0; i < languages.size(); ++i)
    if (Lower(languages[i].id) == wanted) return static_cast<int>(i);
  return -1;
}

// Table order decides: "pt" takes whichever of "pt-PT" and "pt-BR" comes first. An empty `partial`
// would match the first language, so callers rule it out beforehand.
int FindStartingWith(const std::vector<Language>& languages, std::string_view partial) {
  const std::string wanted = Lower(partial);
  for (size_t i = 0; i < languages.size(); ++i)
    if (Lower(languages[i].id).starts_with(wanted)) return static_cast<int>(i);
  return -1;
}

// English: where a text missing in another language comes from.
const Language* English() {
  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  if (!languages || languages->empty()) return nullptr;
  const int en = FindExact(*languages, "en");
  // A table without "en" uses its first column as the fallback language.
  return &(*languages)[static_cast<size_t>(en >= 0 ? en : 0)];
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
  // Turns "pt_BR" into "pt-br", so the exact search can match and the cut at '-' below finds the
  // language part.
  std::transform(system.begin(), system.end(), system.begin(), [](unsigned char c) {
    return c == '_' ? '-' : static_cast<char>(std::tolower(c));
  });
  engine::Log::Info(prefix + "System language: " + system);

  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  if (!languages) return;  // the table's own error line says why
  languageIndex = 0;
  const int exact = system.empty() ? -1 : FindExact(*languages, system);
  if (exact >= 0) {
    languageIndex = exact;
    engine::Log::Info(prefix + "Language supported");
  } else {
    // "fr-ca" gives "fr". Without a hyphen, find returns npos and the whole string is kept.
    const std::string partial = system.substr(0, system.find('-'));
    const int regional = partial.empty() ? -1 : FindStartingWith(*languages, partial);
    if (regional >= 0) {
      languageIndex = regional;
      engine::Log::Info(prefix + "Regional language not supported, using world version instead: " + partial);
    } else {
      engine::Log::Info(prefix + "Language not supported");
    }
  }
  if (languageIndex < static_cast<int>(languages->size()))
    engine::Log::Info(prefix + "Setted language: " + (*languages)[static_cast<size_t>(languageIndex)].id);
}

const Language* TranslationManager::CurrentLanguage() {
  // Instance() may choose the language right here. The position is still checked below, because
  // SetInstance can swap in a table with fewer columns after the choice was made.
  const int index = Instance().languageIndex;
  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  if (!languages || index < 0 || index >= static_cast<int>(languages->size())) return nullptr;
  return &(*languages)[static_cast<size_t>(index)];
}

int TranslationManager::FindLanguage(std::string_view code) {
  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  if (!languages || code.empty()) return -1;
  const int exact = FindExact(*languages, code);
  if (exact >= 0) return exact;
  // Either separator ends the language part, so "pt-AO" and "pt_AO" both search for "pt". A code
  // that starts with a separator leaves nothing to search for and gives -1.
  const std::string_view partial = code.substr(0, code.find_first_of("-_"));
  return partial.empty() ? -1 : FindStartingWith(*languages, partial);
}

bool TranslationManager::SetLanguage(std::string_view code) {
  const int index = FindLanguage(code);
  if (index < 0) {
    engine::Log::Warning(std::string(logID) + "No column for \"" + std::string(code) + "\"; the language stays " +
                         CurrentLanguageCode());
    return false;
  }
  // On first use this picks the device's language before the comparison, so asking for that same
  // column counts as no change.
  TranslationManager& manager = Instance();
  const bool changed = manager.languageIndex != index;
  manager.languageIndex = index;
  engine::Log::Info(std::string(logID) + "Setted language: " + CurrentLanguageCode());
  // Raised after the position is stored, so a listener that calls GetText reads the new column.
  // Choosing the current column again returns true without an event.
  if (changed) onLanguageChanged.Raise();
  return true;
}

std::string TranslationManager::CurrentLanguageCode() {
  const Language* language = CurrentLanguage();
  return language ? language->id : "en";
}

// `id` must not view into `result` or `font`, since both are cleared before the search.
bool TranslationManager::GetText(std::string_view id, std::string& result, std::string& font) {
  result.clear();
  font.clear();
  const Language* language = CurrentLanguage();
  const KeyValueString* item = language ? Find(*language, id) : nullptr;
  if ((!item || item->value.empty()) && language) {
    // A gap in this language's column: the English text, never an id or nothing.
    const Language* english = English();
    // Both pointers lead into the same table, so equality means the chosen column is already the
    // fallback and a second search would find nothing new. If the fallback has no entry either, an
    // empty item found earlier stays and the call returns true with empty text.
    if (const KeyValueString* fallback = english && english != language ? Find(*english, id) : nullptr)
      item = fallback;
  }
  if (!item) {
    engine::Log::Warning("text \"" + std::string(id) + "\" not found");
    return false;
  }
  result = item->value;
  // The font belongs to the chosen language even when the text is the English one. `language`
  // cannot be null here, because an item is found only through it.
  font = language->font;
  return true;
}

std::string TranslationManager::GetText(std::string_view id) {
  std::string text;
  std::string font;
  GetText(id, text, font);
  return text;
}
