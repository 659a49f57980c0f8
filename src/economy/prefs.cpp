#include "economy/prefs.h"

#include <cctype>

std::string Prefs::Dump(const Json& json) {
  // Compact, UTF-8 kept as it is; a broken UTF-8 sequence becomes U+FFFD
  // instead of throwing.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> Prefs::ReadStoredText(std::string_view prefs) {
  auto& store = engine::KeyValueStore::Current();
  if (!store.HasKey(prefs)) return std::nullopt;
  switch (store.KindOf(prefs)) {
    case engine::KeyValueStore::Kind::String:
      return store.GetString(prefs);
    case engine::KeyValueStore::Kind::Int:
      KeepDamaged(prefs, std::to_string(store.GetInt(prefs)));
      return std::nullopt;
    case engine::KeyValueStore::Kind::Float:
      KeepDamaged(prefs, std::to_string(store.GetFloat(prefs)));
      return std::nullopt;
  }
  return std::nullopt;
}

void Prefs::KeepDamaged(std::string_view prefs, std::string_view text) {
  auto& store = engine::KeyValueStore::Current();
  std::string side = std::string(prefs) + std::string(DAMAGED_SUFFIX);
  std::string key(prefs);
  if (!store.HasKey(side)) {
    store.SetString(side, text);
    engine::Log::Warning("Stored value of \"" + key + "\" does not decode; using the default. Its text is kept under \"" +
                         side + "\"");
    return;
  }
  if (store.KindOf(side) == engine::KeyValueStore::Kind::String && store.GetString(side) == text) {
    engine::Log::Warning("Stored value of \"" + key + "\" does not decode; using the default. Its text is kept under \"" +
                         side + "\"");
    return;
  }
  // The first damaged text is the one most likely to hold the player's real
  // progress, so it stays; this one goes to the log.
  engine::Log::Warning("Stored value of \"" + key + "\" does not decode; using the default. \"" + side +
                       "\" already keeps an earlier damaged text; this one was: " + std::string(text));
}

std::string Prefs::FormatKey(std::string_view format, std::initializer_list<long long> values) {
  std::string key;
  key.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        size_t n = 0;
        bool digits = true;
        for (size_t j = i + 1; j < close; ++j) {
          if (!std::isdigit(static_cast<unsigned char>(format[j]))) {
            digits = false;
            break;
          }
          n = n * 10 + static_cast<size_t>(format[j] - '0');
        }
        if (digits && n < values.size()) {
          key += std::to_string(*(values.begin() + n));
          i = close;
          continue;
        }
      }
    }
    key += format[i];
  }
  return key;
}
