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
  const std::string warning = "Stored value of \"" + std::string(prefs) + "\" does not decode; using the default. ";
  const std::string side = KeepAside(prefs, text);
  if (!side.empty()) {
    engine::Log::Warning(warning + "Its text is kept under \"" + side + "\"");
    return;
  }
  // Every side key is taken by an earlier damaged text; those stay, this one
  // goes to the log.
  engine::Log::Warning(warning + "Every side key of it already keeps an earlier damaged text; this one was: " +
                       std::string(text));
}

std::string Prefs::KeepAside(std::string_view prefs, std::string_view text) {
  auto& store = engine::KeyValueStore::Current();
  // Each distinct damaged text gets its own side key: the record is stored
  // again from the default right after, so a text damaged on a later run would
  // otherwise be lost. Bounded, so a store that keeps breaking cannot grow
  // without end.
  std::string firstFree;
  for (int copy = 1; copy <= MAX_DAMAGED_COPIES; ++copy) {
    const std::string side = DamagedKey(prefs, copy);
    if (!store.HasKey(side)) {
      if (firstFree.empty()) firstFree = side;
      continue;
    }
    if (store.KindOf(side) == engine::KeyValueStore::Kind::String && store.GetString(side) == text) return side;
  }
  if (!firstFree.empty()) store.SetString(firstFree, text);
  return firstFree;
}

std::string Prefs::DamagedKey(std::string_view prefs, int copy) {
  std::string side = std::string(prefs) + std::string(DAMAGED_SUFFIX);
  if (copy > 1) side += "-" + std::to_string(copy);
  return side;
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
