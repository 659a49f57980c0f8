#pragma once
// The second translation table, read by the few rich-text labels that
// translate themselves through LocalizationManager. Its sheets are the
// tab-separated sheet "Texts" of the built-in folder "Localization": a header
// "key<TAB>English<TAB>Arabic..." naming languages by the names of
// LocalizationManager::Languages, then one row per key. Rows shorter than the
// header leave those languages to the English text.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"

class LocalizationTable {
 public:
  static constexpr std::string_view SHEET = "Texts";
  // Reads the folder's sheet (a key read again replaces its texts). Each
  // fault is one log line; what reads stays usable.
  static void ReadFolder(std::string_view folder);
  // Adds one sheet's text (tests; the folder's files go through it).
  static void ReadSheet(std::string_view sheet, std::string_view name);
  static void Clear();

  // The language by name ("PortugueseBR"); raises onChanged.
  static void SetLanguage(std::string_view name);
  static const std::string& Language() { return language_; }
  // The key's text in the current language, else in English, else empty.
  static std::string Get(std::string_view key);

  inline static engine::Event<> onChanged;

 private:
  // key -> language name -> text
  inline static std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
  inline static std::string language_ = "English";
};
