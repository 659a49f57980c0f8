#pragma once
// Text lookup by id in the player's language. The language is chosen once per
// run from the device locale: the exact regional column when the table has
// it, else the first column of the same language, else the table's first.
//
//   TranslationManager::GetText("play")                           -> "Play"
//   TranslationManager::GetText("cost-win", "$", {100, 200})      -> "Cost 100 · Win 200"
//
// A text missing in the chosen language (a short row, an empty cell) is the
// English one; an id missing everywhere gives the empty text and the
// warning: text "id" not found.
//
// The player may choose another language (--language, the settings screen):
// SetLanguage changes the column and tells onLanguageChanged, and labels
// that translate themselves follow.
#include <concepts>
#include <initializer_list>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/event.h"

struct Language;

class TranslationManager {
 public:
  static constexpr std::string_view logID = "LANGUAGE - ";

  // Position of the chosen language in the table.
  int languageIndex = 0;

  // The manager, made (and the language chosen) on first use.
  static TranslationManager& Instance();
  static void Init();
  void LoadSystemLanguage();

  // Chooses the column of `code` ("de", "pt-BR"; case does not matter), else
  // the first of its language ("pt-AO" -> the first "pt" column). False, with
  // a warning and nothing changed, when the table has neither.
  static bool SetLanguage(std::string_view code);
  // The chosen column's code ("en" without a table).
  static std::string CurrentLanguageCode();
  // Raised after SetLanguage changed the column.
  inline static engine::Event<> onLanguageChanged;

  static std::string GetText(std::string_view id);
  // True with the text and the language's label font (may be empty); false
  // with both empty. Logs a missing id.
  static bool GetText(std::string_view id, std::string& result, std::string& font);
  // The text with its marks filled by `overrides` in order (see ReplaceValues);
  // the empty text when the id is missing.
  template <typename T>
  static std::string GetText(std::string_view id, std::string_view pattern, std::span<const T> overrides) {
    std::string text;
    std::string font;
    if (!GetText(id, text, font)) return {};
    return ReplaceValues(text, pattern, overrides);
  }
  template <typename T>
  static std::string GetText(std::string_view id, std::string_view pattern, std::initializer_list<T> overrides) {
    return GetText(id, pattern, std::span<const T>(overrides.begin(), overrides.size()));
  }

  // Each value in order takes the place of the first mark still left in the
  // text after the values before it (the mark taken literally). Marks left
  // over stay; values left over are dropped. Inserted values are never
  // searched for marks themselves.
  template <typename T>
  static std::string ReplaceValues(std::string_view input, std::string_view expression, std::span<const T> values) {
    std::string text(input);
    if (expression.empty()) return text;
    size_t from = 0;
    for (const T& value : values) {
      const size_t at = text.find(expression, from);
      if (at == std::string::npos) break;
      const std::string inserted = ValueText(value);
      text.replace(at, expression.size(), inserted);
      from = at + inserted.size();
    }
    return text;
  }
  template <typename T>
  static std::string ReplaceValues(std::string_view input, std::string_view expression,
                                   std::initializer_list<T> values) {
    return ReplaceValues(input, expression, std::span<const T>(values.begin(), values.size()));
  }

  // The chosen language, or null when the table could not be loaded.
  static const Language* CurrentLanguage();
  // The column `code` would choose (as SetLanguage), or -1.
  static int FindLanguage(std::string_view code);

  // Forgets the manager so the next use chooses the language again (tests).
  static void Reset();

 private:
  // Numbers in decimal without grouping; texts as they are.
  template <typename T>
  static std::string ValueText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }

  inline static std::unique_ptr<TranslationManager> instance;
};
