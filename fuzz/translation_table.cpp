// The translation table import: the tab-separated text every label's words
// come from (and the authoring import of the same form). Any text goes in; nothing may crash or throw.
//
// Checked: ids come out normalised (lower case, no surrounding blanks, never
// empty), texts are never empty and hold no tab, every language has a code
// from the code table or the "NOT FOUND - " mark, and the table written back
// as a file imports to the same languages and texts.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "localization/language_codes.h"
#include "localization/translation_scriptable_file.h"

namespace {

constexpr std::string_view NOT_FOUND = "NOT FOUND - ";

bool Normalised(const std::string& id) {
  if (id.empty() || std::isspace(static_cast<unsigned char>(id.front())) ||
      std::isspace(static_cast<unsigned char>(id.back())))
    return false;
  for (char c : id)
    if (c == '\t' || c == '\n' || std::tolower(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c))
      return false;
  return true;
}

// The file form of a text: a line break is written "\n".
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Rows as a file would have them: each row takes the next text of every
// language whose next text has the id of the first language still holding
// texts, so every language keeps its texts in order. The id is written after
// a blank (trimmed again on import) so an id starting with '#' is not taken
// for a comment, and a trailing tab keeps a text's final carriage return.
std::string Written(const std::vector<Language>& languages) {
  std::string out = "id";
  for (const Language& language : languages) {
    out += '\t';
    out += language.id.starts_with(NOT_FOUND) ? language.id.substr(NOT_FOUND.size()) : language.id;
  }
  out += '\n';
  std::vector<size_t> next(languages.size(), 0);
  while (true) {
    const std::string* id = nullptr;
    for (size_t j = 0; j < languages.size() && !id; ++j)
      if (next[j] < languages[j].items.size()) id = &languages[j].items[next[j]].key;
    if (!id) return out;
    out += ' ';
    out += *id;
    for (size_t j = 0; j < languages.size(); ++j) {
      out += '\t';
      if (next[j] < languages[j].items.size() && languages[j].items[next[j]].key == *id)
        out += Escaped(languages[j].items[next[j]++].value);
    }
    out += "\t\n";
  }
}

void CheckTable(const std::vector<Language>& languages, size_t inputSize) {
  for (const Language& language : languages) {
    fuzz::Check(language.id.starts_with(NOT_FOUND) || LanguageCodes::GetCodeFromId(language.id) != nullptr,
                "a language without a code", language.id);
    fuzz::Check(language.items.size() <= inputSize, "more texts than the file could hold");
    for (const KeyValueString& item : language.items) {
      fuzz::Check(Normalised(item.key), "an id that is not normalised", item.key);
      fuzz::Check(!item.value.empty(), "an empty text", item.key);
      fuzz::Check(item.value.find('\t') == std::string::npos, "a text with a tab", item.key);
    }
  }
}

bool SameTable(const std::vector<Language>& a, const std::vector<Language>& b) {
  if (a.size() != b.size()) return false;
  for (size_t j = 0; j < a.size(); ++j) {
    if (a[j].id != b[j].id || a[j].items.size() != b[j].items.size()) return false;
    for (size_t i = 0; i < a[j].items.size(); ++i)
      if (a[j].items[i].key != b[j].items[i].key || a[j].items[i].value != b[j].items[i].value) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The authoring import reads the same form more strictly: all or nothing.
  if (const auto authored = TranslationScriptableFile::LoadFromFile(text)) {
    const size_t header = std::count(text.begin(), std::find(text.begin(), text.end(), '\n'), '\t');
    fuzz::Check(authored->size() == header, "the authoring import's languages are not the header's columns");
  }
  const std::vector<Language> languages = ImportTranslationTable(text);
  CheckTable(languages, size);
  if (languages.empty()) return 0;
  const std::string written = Written(languages);
  fuzz::Check(SameTable(ImportTranslationTable(written), languages), "the written table imports differently",
              written.substr(0, 400));
  return 0;
}
