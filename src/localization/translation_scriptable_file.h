#pragma once
// The translation table: one list of id/text pairs per language. It ships as
// the tab-separated text asset "TranslationFile" (one column per language,
// one row per text id), parsed on first access and kept for the run.
//
//   id<TAB>en<TAB>fr
//   play<TAB>Play<TAB>Jouer
//   # a comment line
//   welcome<TAB>Hello\nthere<TAB>Bonjour
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KeyValueString {
  KeyValueString() = default;
  KeyValueString(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}
  std::string key;    // the text id: lower case, no surrounding blanks
  std::string value;  // the text; may hold line breaks and "$" marks for values
};

struct Language {
  Language() = default;
  explicit Language(std::string id) : id(std::move(id)) {}
  std::string id;  // language code, "en" or "pt-BR"
  // Font family names the labels switch to for this language; empty keeps theirs.
  std::string font;
  std::string richTextFont;
  std::vector<KeyValueString> items;  // in file order
};

class TranslationScriptableFile {
 public:
  static constexpr std::string_view FILE_NAME = "TranslationFile";
  static constexpr std::string_view FILE_PATH = "Localization/Resources/";
  static constexpr char lineSeparator = '\n';
  static constexpr char columnSeparator = '\t';

  struct Sheet {
    std::string Name;
    int64_t Id = 0;
  };

  std::string editorLanguage = "en";
  // In a development build, labels whose id is missing are marked.
  bool debugMissingIds = true;
  std::vector<Language> languages;

  // The shipped table, loaded on first access. Null (with an error line) when
  // it cannot be loaded; the next access tries again.
  static TranslationScriptableFile* Instance();
  static const std::vector<Language>* Languages();

  // Parses the text form. nullopt (and an error line) when a row has more
  // text cells than the header has languages: nothing of such a file is used.
  static std::optional<std::vector<Language>> LoadFromFile(std::string_view translationFile);

  // Holds `table` instead of the shipped asset (tests, tools); null forgets
  // it, so the next access loads the asset again.
  static void SetInstance(std::shared_ptr<TranslationScriptableFile> table);

 private:
  inline static std::shared_ptr<TranslationScriptableFile> instance;
};
