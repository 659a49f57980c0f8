#pragma once
// Which font each of the twenty languages is drawn in: per-language pairs of
// a regular and a bold family (names registered with the engine's font
// library), the first pair that marks the current language winning, else the
// fallback pair. An empty family name is the engine's default: Noto Sans,
// with the Noto face of each script for the letters it lacks.
#include <string>
#include <vector>

#include "helpers/singleton.h"
#include "localization/localization_manager.h"

class FontManager : public Singleton<FontManager> {
 public:
  enum class FontType { Regular = 0, Bold = 1 };

  struct LocalizedFonts {
    // Indexed by the value of LocalizationManager::Languages; true where the pair applies.
    std::vector<bool> languages;
    std::string Regular;
    std::string Bold;
  };

  std::string Fallback_Regular;
  std::string Fallback_Bold;
  std::vector<LocalizedFonts> localizedFonts;

  // The current instance's font for the current language; the engine's
  // default (empty) without an instance.
  static std::string GetFont(FontType type);
  std::string GetFontForCurrentLanguage(FontType type) const;
  static const std::string& SelectFontFrom(const LocalizedFonts& fonts, FontType type);
};
