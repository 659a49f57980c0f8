#pragma once
// A fixed table of 391 language and locale codes (English language names,
// Windows locale numbers, countries), and lookups over it. The translation
// table's import turns its column headers ("en", "PT-br", "French") into the
// table's canonical codes through it. Text comparisons ignore letter case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LanguageCodes {
 public:
  struct Code {
    Code() = default;
    Code(int32_t hex, std::string id, std::string name, std::vector<std::string> countries)
        : hex(hex), id(std::move(id)), name(std::move(name)), countries(std::move(countries)) {}
    int32_t hex = 0;         // Windows locale identifier (LCID)
    std::string id;          // "en", "en-US", "zh-Hans", "sr-Cyrl"
    std::string name;        // English language name, the same on every row of a language
    std::vector<std::string> countries;  // empty for a language-only row; a script comes first
  };

  // All rows in their fixed order; lookups return the first match.
  static const std::vector<Code>& codes();

  // Null when no row matches.
  static const Code* GetCodeFromHex(int32_t hex);
  static const Code* GetCodeFromId(std::string_view id);
  // The row of the id's language alone: "pt-BR" -> "pt".
  static const Code* GetMainCodeFromId(std::string_view id);
  static const Code* GetMainLanguageCode(std::string_view language);
  static std::vector<const Code*> GetAllLanguageCodes(std::string_view language);
  static std::vector<const Code*> GetCountryCodes(std::string_view country);
};
