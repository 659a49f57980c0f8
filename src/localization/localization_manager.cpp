/*
 * Decides the game's language and hands it to the text tables and the text renderer. On waking it
 * loads the second table, takes the device's language and then lets a stored choice override it. A
 * device locale is first turned into an English language name and matched against the enumeration,
 * while a chosen code is matched against the language codes directly. Changes reported by the
 * second table are passed on through LocalizationChanged.
 */
#include "localization/localization_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/application.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/text/text_renderer.h"
#include "localization/localization_table.h"
#include "localization/translation_manager.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can give for non-ASCII bytes.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The locale as "language_region" in lower case ("pt_br"), whatever the
// platform's separator.
std::string LowerLocale(std::string_view locale) {
  std::string out = Lower(locale);
  std::replace(out.begin(), out.end(), '-', '_');
  return out;
}

}  // namespace

// Replaces the base's Awake, so it must call Init itself. That comes before the check, so the
// newest instance becomes the current one even when the setup below is skipped.
void LocalizationManager::Awake() {
  Init();
  if (initialized) return;
  // The folder is read before the subscription is made, so the loading itself is not passed on
  // through it, whereas the language changes below can be.
  UpdateDatabase();
  tableChanged = LocalizationTable::onChanged.Subscribe([] { LanguageChanged(); });
  SetLanguage(FromSystemLanguageToDefinedLanguage());
  // The player's own choice, when there is one, wins over the device.
  ApplyRememberedChoice();
  initialized = true;
}

void LocalizationManager::Reset() {
  // The subscription goes first, so clearing the table cannot raise LocalizationChanged through
  // it. The stored choice is not touched, and the next Awake applies it again.
  tableChanged.Reset();
  initialized = false;
  currentLanguage = Languages::English;
  LocalizationTable::Clear();
}

void LocalizationManager::SetLanguage(Languages language) {
  // Set before the table is switched, so handlers run by that switch already read the new
  // language.
  currentLanguage = language;
  // Chinese, Japanese and Korean share ideographs but not their glyph forms.
  engine::TextRenderer::Shared().SetDefaultLanguage(std::string(Code(language)));
  LocalizationTable::SetLanguage(Name(language));
}

bool LocalizationManager::ApplyCode(std::string_view code) {
  const std::optional<Languages> language = FromCode(code);
  // Both checks come before any change, so a refused code leaves the language, the renderer and
  // both tables as they were. A negative index means the translation table does not have the
  // language.
  if (!language || TranslationManager::FindLanguage(Code(*language)) < 0) return false;
  SetLanguage(*language);
  TranslationManager::SetLanguage(Code(*language));
  return true;
}

std::optional<std::string> LocalizationManager::RememberedChoice() {
  engine::KeyValueStore& store = engine::KeyValueStore::Current();
  if (!store.HasKey(LocalizationKeys::PREFS_LANGUAGE)) return std::nullopt;
  return store.GetString(LocalizationKeys::PREFS_LANGUAGE);
}

bool LocalizationManager::ApplyRememberedChoice() {
  const std::optional<std::string> code = RememberedChoice();
  if (!code) return false;
  if (ApplyCode(*code)) return true;
  // Kept as it is: a later version may know the language again.
  engine::Log::Warning(std::string(TranslationManager::logID) + "The stored language \"" + *code +
                       "\" is not one of the game's; the device's language is used");
  return false;
}

std::string LocalizationManager::Localize(std::string_view key) { return LocalizationTable::Get(key); }

void LocalizationManager::UpdateDatabase() { LocalizationTable::ReadFolder(SECOND_TABLE_FOLDER); }

void LocalizationManager::LanguageChanged() { LocalizationChanged.Raise(); }

// Looks for the enumeration's name inside the given one, ignoring case, so the given name may be
// longer. If several names fit, the lowest value wins; if none does, the result is English.
LocalizationManager::Languages LocalizationManager::FindMatchInEnum(std::string_view language) {
  const std::string lower = Lower(language);
  for (int i = 0; i < LANGUAGE_COUNT; ++i)
    if (lower.find(Lower(LanguagesName[static_cast<size_t>(i)])) != std::string::npos) return static_cast<Languages>(i);
  return Languages::English;
}

// Compares the whole locale, not just its language: "pt-BR" becomes "pt_br" and matches, while a
// bare "pt" ends in English.
LocalizationManager::Languages LocalizationManager::GetLanguageMatchForUnknownLanguage() const {
  const std::string locale = LowerLocale(engine::Application::SystemLocale());
  if (locale == "hi_in") return Languages::Hindi;
  if (locale == "pt_br") return Languages::PortugueseBR;
  if (locale == "pt_pt") return Languages::PortuguesePT;
  return Languages::English;
}

LocalizationManager::Languages LocalizationManager::FromSystemLanguageToDefinedLanguage() const {
  const std::optional<std::string> name = SystemLanguageName(engine::Application::SystemLocale());
  // "Portuguese" alone cannot tell the two variants apart, so the region in the locale decides. A
  // locale without a name in the list, such as Hindi, takes the same way.
  if (!name || *name == "Portuguese") return GetLanguageMatchForUnknownLanguage();
  return FindMatchInEnum(*name);
}

std::optional<std::string> LocalizationManager::SystemLanguageName(std::string_view locale) {
  // The names the phone platforms give, by ISO 639 code. Hindi is not among
  // them: such devices come through the locale instead.
  static constexpr std::pair<std::string_view, std::string_view> NAMES[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},   {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},    {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
      {"et", "Estonian"},  {"fo", "Faroese"},  {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},   {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"}, {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},
      {"ru", "Russian"},   {"hr", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
      {"es", "Spanish"},   {"sv", "Swedish"},  {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
      {"vi", "Vietnamese"}};
  const std::string lower = LowerLocale(locale);
  // Without a separator find returns npos, and substr then keeps the whole text, so "en" stays
  // "en" and "en_us" is cut to "en".
  const std::string language = lower.substr(0, lower.find('_'));
  if (language == "zh") {
    // Chinese is decided by script or region: "zh-Hant" and "zh-TW" are traditional, while "zh-CN"
    // and a bare "zh" are simplified.
    const bool traditional = lower.find("hant") != std::string::npos || lower.ends_with("_tw") ||
                             lower.ends_with("_hk") || lower.ends_with("_mo");
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  for (const auto& [code, name] : NAMES)
    if (code == language) return std::string(name);
  return std::nullopt;
}

// Tries the full code first and the language part only afterwards, so a region the game knows is
// not lost to a broader match. Case and the choice of "-" or "_" make no difference.
std::optional<LocalizationManager::Languages> LocalizationManager::FromCode(std::string_view code) {
  const std::string lower = LowerLocale(code);
  for (int i = 0; i < LANGUAGE_COUNT; ++i)
    if (LowerLocale(LanguageCode[static_cast<size_t>(i)]) == lower) return static_cast<Languages>(i);
  const std::string language = lower.substr(0, lower.find('_'));
  if (language == "pt") return Languages::PortugueseBR;  // the larger of the two
  // Compares only the parts before the separator, so an unlisted region still finds its language.
  // Where entries share that part, the lowest enumeration value wins.
  for (int i = 0; i < LANGUAGE_COUNT; ++i) {
    const std::string own = LowerLocale(LanguageCode[static_cast<size_t>(i)]);
    if (own.substr(0, own.find('_')) == language) return static_cast<Languages>(i);
  }
  return std::nullopt;
}
