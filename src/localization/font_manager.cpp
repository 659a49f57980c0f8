/*
 * Picks the font family for the current language: the static call goes through the current
 * instance, which searches its pairs and then its fallbacks.
 */
#include "localization/font_manager.h"

std::string FontManager::GetFont(FontType type) {
  const FontManager* manager = Instance();
  return manager ? manager->GetFontForCurrentLanguage(type) : std::string();
}

std::string FontManager::GetFontForCurrentLanguage(FontType type) const {
  const auto index = static_cast<size_t>(LocalizationManager::CurrentLanguage());
  // A list too short to reach the language counts as unmarked: with three flags, language 5 skips
  // the pair.
  for (const LocalizedFonts& fonts : localizedFonts)
    if (index < fonts.languages.size() && fonts.languages[index]) return SelectFontFrom(fonts, type);
  return type == FontType::Bold ? Fallback_Bold : Fallback_Regular;
}

const std::string& FontManager::SelectFontFrom(const LocalizedFonts& fonts, FontType type) {
  return type == FontType::Bold ? fonts.Bold : fonts.Regular;
}
