#include "localization/translation_scriptable_file.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/resources.h"

namespace {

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
  for (size_t j = 1; j < header.size(); ++j) result.emplace_back(Normalized(header[j]));

  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> cells = Split(line, columnSeparator);
    std::string id = Normalized(cells.front());
    if (id.empty()) continue;
    if (cells.size() - 1 > result.size()) {
      engine::Log::Error("Translation file: line " + std::to_string(i + 1) + " (\"" + id + "\") has " +
                         std::to_string(cells.size() - 1) + " texts but the header names " +
                         std::to_string(result.size()) + " languages; the file is not used");
      return std::nullopt;
    }
    for (size_t j = 1; j < cells.size(); ++j) result[j - 1].items.emplace_back(id, Unescaped(cells[j]));
  }
  return result;
}

TranslationScriptableFile* TranslationScriptableFile::Instance() {
  if (instance) return instance.get();
  const std::optional<std::string> text = engine::Resources::LoadText(FILE_NAME);
  std::optional<std::vector<Language>> languages;
  if (text) languages = LoadFromFile(*text);
  if (!languages || languages->empty()) {
    engine::Log::Error("Failed to load the translation file, check if you have added one in the resources folder");
    return nullptr;
  }
  auto table = std::make_shared<TranslationScriptableFile>();
  table->languages = std::move(*languages);
  instance = std::move(table);
  return instance.get();
}

const std::vector<Language>* TranslationScriptableFile::Languages() {
  TranslationScriptableFile* table = Instance();
  return table ? &table->languages : nullptr;
}

void TranslationScriptableFile::SetInstance(std::shared_ptr<TranslationScriptableFile> table) {
  instance = std::move(table);
}
