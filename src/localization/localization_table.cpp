/*
 * Parses tab-separated sheets into one static map (key, then language name, then text) and answers
 * lookups from it. ReadFolder loads a file and hands it to ReadSheet, which merges its rows into
 * what is already there; Get then reads the map for the language SetLanguage stored.
 */
#include "localization/localization_table.h"

#include "engine/log.h"
#include "engine/resources.h"

namespace {

// The parts are views into `text`, which must outlive them. There is at least one part: "" gives
// one empty part, and "a\t" gives "a" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Strips spaces and the '\r' of Windows line ends; tabs stay.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

void LocalizationTable::ReadFolder(std::string_view folder) {
  const std::string name = std::string(folder) + "/" + std::string(SHEET);
  if (std::optional<std::string> text = engine::Resources::LoadText(name))
    ReadSheet(*text, name);
  else
    engine::Log::Warning("Localization: no sheet " + name + "; rich-text labels keep their own texts");
}

void LocalizationTable::ReadSheet(std::string_view sheet, std::string_view name) {
  const std::string where = "Localization: " + std::string(name) + ", line ";
  const std::vector<std::string_view> lines = Split(sheet, '\n');
  const std::vector<std::string_view> header = Split(Trimmed(lines.front()), '\t');
  if (header.size() < 2) {
    engine::Log::Warning(where + "1 names no language; the sheet is not used");
    return;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // The '#' must be the very first character. The emptiness test comes first because front()
    // needs a non-empty line.
    if (Trimmed(line).empty() || line.front() == '#') continue;
    std::vector<std::string_view> cells = Split(line, '\t');
    const std::string key(Trimmed(cells.front()));
    if (key.empty()) continue;
    // Keeps header[j] below in range. A trailing tab counts as a cell: under three columns,
    // "k\ta\tb\t" has four and is dropped.
    if (cells.size() > header.size()) {
      engine::Log::Warning(where + std::to_string(i + 1) + " (\"" + key + "\") has more texts than languages; not used");
      continue;
    }
    // Rows merge: an empty cell leaves the text an earlier sheet gave that language.
    auto& row = texts_[key];
    for (size_t j = 1; j < cells.size(); ++j) {
      const std::string_view text = Trimmed(cells[j]);
      if (!text.empty()) row[std::string(Trimmed(header[j]))] = std::string(text);
    }
  }
}

void LocalizationTable::Clear() {
  texts_.clear();
  language_ = "English";
}

// The name is not checked; one that no column carries makes Get fall back to English.
void LocalizationTable::SetLanguage(std::string_view name) {
  language_ = std::string(name);
  onChanged.Raise();
}

std::string LocalizationTable::Get(std::string_view key) {
  auto row = texts_.find(key);
  if (row == texts_.end()) return {};
  if (auto text = row->second.find(language_); text != row->second.end()) return text->second;
  if (auto text = row->second.find("English"); text != row->second.end()) return text->second;
  return {};
}
