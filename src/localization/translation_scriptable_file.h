#pragma once
// The translation table: one list of id/text pairs per language. It ships as
// the tab-separated text asset "TranslationFile" (one column per language,
// one row per text id), parsed on first access and kept for the run.
//
//   id<TAB>en<TAB>fr
//   play<TAB>Play<TAB>Jouer
//   # a comment line
//   welcome<TAB>Hello\nthere<TAB>Bonjour
//
// Column headers may be codes in any case or English language names ("EN ",
// "pt-br", "French"): the import turns them into the code table's form
// ("en", "pt-BR", "fr").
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

// The table as the game reads it at start, from any text: never fails and
// never throws. Every fault is one log line naming its line: an empty file or
// header gives no languages; an empty or unknown header cell is logged; a row
// with more texts than languages (a stray tab) is skipped whole; a short row
// or an empty cell leaves those languages without the text, so lookups show
// the English one instead. A carriage return at a line's end is dropped.
std::vector<Language> ImportTranslationTable(std::string_view translationFile);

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

  // The authoring import: parses `translationFile`, gives the languages their
  // code-table codes and merges them into `languages`. A file that does not
  // parse leaves the table as it was.
  void Load(std::string_view translationFile);
  // Parses the text form. nullopt (and an error line) when a row has more
  // text cells than the header has languages: nothing of such a file is used.
  static std::optional<std::vector<Language>> LoadFromFile(std::string_view translationFile);
  // Each language's code becomes the code table's form, found by code and
  // then by English name; "NOT FOUND - " + the code when neither matches.
  static void SetLanguageCode(std::vector<Language>& languages);
  // New languages are appended whole; texts of a language the table has
  // replace the same id in place or are appended. Nothing is ever removed,
  // and fonts already set stay.
  void AddNewLanguagesToList(std::vector<Language> newLanguages);

  // Holds `table` instead of the shipped asset (tests, tools); null forgets
  // it, so the next access loads the asset again.
  static void SetInstance(std::shared_ptr<TranslationScriptableFile> table);

 private:
  inline static std::shared_ptr<TranslationScriptableFile> instance;
};
