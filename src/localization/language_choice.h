#pragma once
// The player's own choice of language, over the device's: from --language
// or the settings screen, applied to both translation tables, the CJK glyph
// forms and the labels showing, and remembered for the next runs (the
// localization manager applies it again after each detection).
#include <optional>
#include <string>
#include <string_view>

#include "localization/localization_manager.h"

class LanguageChoice {
 public:
  // Chooses `code` (one of the twenty, case ignored) and stores it. False,
  // with a warning and nothing changed, for any other code.
  static bool Choose(std::string_view code);
  // The stored choice, applied again (after a detection); false when there is
  // none or it is not one of the twenty (logged, and left stored).
  static bool ApplyRemembered() { return LocalizationManager::ApplyRememberedChoice(); }
  static std::optional<std::string> Remembered() { return LocalizationManager::RememberedChoice(); }
  // The code in use now (the translation table's column).
  static std::string Current();
};
