/*
 * Turns tab-separated text into one Language per column and holds the table shared by the game.
 * Instance() reads the shipped asset through ImportTranslationTable, which drops a bad row and
 * goes on; Load() uses LoadFromFile, which refuses the whole text for one such row, and then
 * merges the result into its own table. Both paths pass the header codes through SetLanguageCode,
 * so languages can later be matched by equal ids.
 */
#include "localization/translation_scriptable_file.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/resources.h"
#include "localization/language_codes.h"

namespace {

// Gives at least one part, even for empty text, which is why callers may use front() and size() -
// 1 unchecked. Neighbouring separators give empty parts: "a,,b" split at ',' is "a", "", "b". The
// parts are views, so `text` must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The cast matters: std::isspace is undefined for negative values other than EOF.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Ids and language codes: lower case, without surrounding white space.
std::string Normalized(std::string_view cell) {
  while (!cell.empty() && IsBlank(cell.front())) cell.remove_prefix(1);
  while (!cell.empty() && IsBlank(cell.back())) cell.remove_suffix(1);
  std::string out(cell);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Texts keep every character except the written "\n", which becomes a line break.
std::string Unescaped(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    // The length test keeps a backslash at the very end as it is. There is no escape for the
    // backslash itself: two backslashes and an n give one backslash and a line break.
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(cell[i]);
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<Language>> TranslationScriptableFile::LoadFromFile(std::string_view translationFile) {
  const std::vector<std::string_view> lines = Split(translationFile, lineSeparator);
  std::vector<Language> result;
  const std::vector<std::string_view> header = Split(lines.front(), columnSeparator);
  // An empty header cell gets a Language too, which keeps column j at result[j - 1].
  for (size_t j = 1; j < header.size(); ++j) result.emplace_back(Normalized(header[j]));

  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> cells = Split(line, columnSeparator);
    std::string id = Normalized(cells.front());
    if (id.empty()) continue;
    // The id cell is not a text, hence the - 1. Under a header naming two languages, a row of
    // three cells passes and a row of four ends the parse. Lines are counted from 1 in the
    // message, hence i + 1.
    if (cells.size() - 1 > result.size()) {
      engine::Log::Error("Translation file: line " + std::to_string(i + 1) + " (\"" + id + "\") has " +
                         std::to_string(cells.size() - 1) + " texts but the header names " +
                         std::to_string(result.size()) + " languages; the file is not used");
      return std::nullopt;
    }
    // A short row adds nothing to the languages past its end, while an empty cell adds an item
    // with an empty value; GetText treats both as gaps.
    for (size_t j = 1; j < cells.size(); ++j) result[j - 1].items.emplace_back(id, Unescaped(cells[j]));
  }
  return result;
}

std::vector<Language> ImportTranslationTable(std::string_view translationFile) {
  const std::string where = "Translation file: ";
  std::vector<Language> result;
  if (translationFile.empty() || translationFile.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    engine::Log::Error(where + "empty, no languages");
    return result;
  }
  // Carriage returns go before the cells are split. Otherwise a row ending in a tab and "\r" would
  // seem to have a text in its last cell.
  std::vector<std::string_view> lines = Split(translationFile, TranslationScriptableFile::lineSeparator);
  for (std::string_view& line : lines)
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  // Columns whose header cell is empty are read past, never used.
  const std::vector<std::string_view> header = Split(lines.front(), TranslationScriptableFile::columnSeparator);
  // Maps each header column to its place in `result`, with -1 for columns to read past. The header
  // id, en, (empty), fr gives -1, 0, -1, 1.
  std::vector<int> languageOfColumn(header.size(), -1);
  for (size_t j = 1; j < header.size(); ++j) {
    std::string code = Normalized(header[j]);
    if (code.empty()) {
      engine::Log::Warning(where + "line 1, column " + std::to_string(j + 1) + " has no language code; its texts are not used");
      continue;
    }
    languageOfColumn[j] = static_cast<int>(result.size());
    result.emplace_back(std::move(code));
  }
  if (result.empty()) {
    engine::Log::Error(where + "line 1 names no language");
    return result;
  }
  // Rewrites ids without moving languages, so languageOfColumn stays valid. Doing it before the
  // rows lets their warnings show the final codes.
  TranslationScriptableFile::SetLanguageCode(result);
  // An unknown language keeps its column and its texts under the marked id. The 12 is the length
  // of the "NOT FOUND - " prefix, cut off so the log shows the header's own word.
  for (const Language& language : result)
    if (language.id.starts_with("NOT FOUND - "))
      engine::Log::Warning(where + "line 1: \"" + language.id.substr(12) + "\" is not a known language code or name");

  // Counts unnamed columns as well, because the rows still have cells for them.
  const size_t columns = header.size() - 1;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> cells = Split(line, TranslationScriptableFile::columnSeparator);
    const std::string id = Normalized(cells.front());
    if (id.empty()) continue;
    const std::string lineName = where + "line " + std::to_string(i + 1) + " (\"" + id + "\")";
    // Tabs after the last text are harmless; texts past the header are not.
    while (cells.size() - 1 > columns && cells.back().empty()) cells.pop_back();
    // Only a row with a filled cell past the header gets here. With two columns, five cells whose
    // last two are empty shrink to three and pass; if the fifth is filled, the row is dropped.
    if (cells.size() - 1 > columns) {
      engine::Log::Error(lineName + " has " + std::to_string(cells.size() - 1) + " texts for " +
                         std::to_string(columns) + " columns (a stray tab?); the row is not used");
      continue;
    }
    std::string missing;
    for (size_t j = 1; j <= columns; ++j) {
      const int language = languageOfColumn[j];
      if (language < 0) continue;
      Language& target = result[static_cast<size_t>(language)];
      // The size test must come first, as a short row has no cells[j]. No item is stored for a
      // gap, so the lookup moves on to English.
      if (j >= cells.size() || cells[j].empty()) {
        missing += (missing.empty() ? "" : ", ") + target.id;
        continue;
      }
      target.items.emplace_back(id, Unescaped(cells[j]));
    }
    if (!missing.empty()) engine::Log::Warning(lineName + " has no text for " + missing + "; English is shown there");
  }
  return result;
}

void TranslationScriptableFile::Load(std::string_view translationFile) {
  std::optional<std::vector<Language>> parsed = LoadFromFile(translationFile);
  if (!parsed) return;
  // Must precede the merge, which compares ids exactly: "French" in the new text would otherwise
  // not meet the "fr" already in the table.
  SetLanguageCode(*parsed);
  AddNewLanguagesToList(std::move(*parsed));
}

void TranslationScriptableFile::SetLanguageCode(std::vector<Language>& languages) {
  for (Language& language : languages) {
    const LanguageCodes::Code* code = LanguageCodes::GetCodeFromId(language.id);
    if (!code) code = LanguageCodes::GetMainLanguageCode(language.id);
    language.id = code ? code->id : "NOT FOUND - " + language.id;
  }
}

// An empty table takes the new list as it is. Otherwise languages already there keep their
// position and new ones go to the end, so a stored languageIndex still means the same language.
// Appending may reallocate `languages`, so pointers to its elements do not survive this call.
void TranslationScriptableFile::AddNewLanguagesToList(std::vector<Language> newLanguages) {
  if (languages.empty()) {
    languages = std::move(newLanguages);
    return;
  }
  for (Language& added : newLanguages) {
    auto same = std::find_if(languages.begin(), languages.end(), [&](const Language& l) { return l.id == added.id; });
    if (same == languages.end()) {
      languages.push_back(std::move(added));
      continue;
    }
    for (KeyValueString& item : added.items) {
      // Searches the growing list, so when the added language repeats an id, the later text
      // replaces the earlier one.
      auto old = std::find_if(same->items.begin(), same->items.end(),
                              [&](const KeyValueString& k) { return k.key == item.key; });
      if (old != same->items.end())
        *old = std::move(item);
      else
        same->items.push_back(std::move(item));
    }
  }
}

TranslationScriptableFile* TranslationScriptableFile::Instance() {
  if (instance) return instance.get();
  const std::optional<std::string> text = engine::Resources::LoadText(FILE_NAME);
  std::optional<std::vector<Language>> languages;
  if (text) languages = ImportTranslationTable(*text);
  // Covers both a missing asset and a text that yields no language. `instance` is left unset,
  // which is what lets the next access try again.
  if (!languages || languages->empty()) {
    engine::Log::Error("Failed to load the translation file, check if you have added one in the resources folder");
    return nullptr;
  }
  auto table = std::make_shared<TranslationScriptableFile>();
  table->languages = std::move(*languages);
  instance = std::move(table);
  return instance.get();
}

// The pointer leads into the current instance. SetInstance may release that table, so fetch it
// anew instead of storing it.
const std::vector<Language>* TranslationScriptableFile::Languages() {
  TranslationScriptableFile* table = Instance();
  return table ? &table->languages : nullptr;
}

void TranslationScriptableFile::SetInstance(std::shared_ptr<TranslationScriptableFile> table) {
  instance = std::move(table);
}
