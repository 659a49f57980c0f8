#pragma once
// Records over the key-value store: one compact JSON object per record, its
// stored fields in declaration order, enumerations as numbers. A list is kept
// as {"list":[...]}; a list of lists as a run of such objects, each followed by
// the character 31.
//
// A record says which fields it stores with a private static template
//   template <class Self, class Visit> static void StoredFields(Self& self, Visit&& visit)
// that calls visit("name", self.field) for each stored field in order, and
// names `friend class ::Prefs;` (qualified, so it also works inside a
// namespace). Field types: bool, integers, enumerations,
// floating point, std::string, std::vector of any of these, other records and
// std::shared_ptr to a record.
//
// A stored text that does not decode is treated as absent (with a warning);
// its text is first copied under "<key>.damaged" (a later, different one under
// "<key>.damaged-2" and so on) so the player's data survives until someone can
// look at it.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/key_value_store.h"
#include "engine/log.h"

class Prefs {
 public:
  using Json = nlohmann::ordered_json;

  // Closes each element of a nested list.
  static constexpr char NESTED_SEPARATOR = '\x1f';
  // Where a stored text that does not decode is kept, appended to its key.
  static constexpr std::string_view DAMAGED_SUFFIX = ".damaged";
  // How many distinct damaged texts of one key are kept.
  static constexpr int MAX_DAMAGED_COPIES = 8;
  // "<key>.damaged" for copy 1, "<key>.damaged-<copy>" after it.
  static std::string DamagedKey(std::string_view prefs, int copy = 1);
  // Copies a text that cannot be used under the first free damaged key of
  // `prefs` (the same text is kept once), with a warning.
  static void KeepDamaged(std::string_view prefs, std::string_view text);
  // The same without a word: the side key it is kept under, empty when every
  // side key already keeps another text (the caller says so in its own line).
  static std::string KeepAside(std::string_view prefs, std::string_view text);

  template <class T>
  struct JsonIListWrapper {
    T list{};
    JsonIListWrapper() = default;
    explicit JsonIListWrapper(T wrapped) : list(std::move(wrapped)) {}

   private:
    friend class Prefs;
    template <class Self, class Visit>
    static void StoredFields(Self& self, Visit&& visit) {
      visit("list", self.list);
    }
  };

  template <class T>
  static void SaveObject(std::string_view prefs, const T& obj, bool log = false) {
    std::string text = Encode(obj);
    if (log) engine::Log::Info(text);
    engine::KeyValueStore::Current().SetString(prefs, text);
  }

  // Nothing when the key is absent (or does not decode).
  template <class T>
  static std::optional<T> LoadObject(std::string_view prefs, bool log = false) {
    auto text = ReadStoredText(prefs);
    if (!text) {
      if (log) engine::Log::Info("Loading default value");
      return std::nullopt;
    }
    if (log) engine::Log::Info(*text);
    auto record = Decode<T>(*text);
    if (!record) {
      KeepDamaged(prefs, *text);
      if (log) engine::Log::Info("Loading default value");
    }
    return record;
  }

  template <class T, std::invocable MakeDefault>
  static T LoadObject(std::string_view prefs, MakeDefault&& defaultValue, bool log = false) {
    auto record = LoadObject<T>(prefs, log);
    if (record) return std::move(*record);
    return defaultValue();
  }

  template <class T>
  static void SaveIList(std::string_view prefs, const T& list) {
    engine::KeyValueStore::Current().SetString(prefs, Encode(JsonIListWrapper<T>(list)));
  }

  template <class T>
  static std::optional<T> LoadIList(std::string_view prefs) {
    auto text = ReadStoredText(prefs);
    if (!text) return std::nullopt;
    auto wrapper = Decode<JsonIListWrapper<T>>(*text);
    if (!wrapper) {
      KeepDamaged(prefs, *text);
      return std::nullopt;
    }
    return std::move(wrapper->list);
  }

  template <class T, std::invocable MakeDefault>
  static T LoadIList(std::string_view prefs, MakeDefault&& defaultValue) {
    auto list = LoadIList<T>(prefs);
    if (list) return std::move(*list);
    return defaultValue();
  }

  template <class T>
  static void SaveIListNested(std::string_view prefs, const std::vector<T>& list) {
    engine::KeyValueStore::Current().SetString(prefs, EncodeNested(list));
  }

  template <class T>
  static std::optional<std::vector<T>> LoadIListNested(std::string_view prefs) {
    auto text = ReadStoredText(prefs);
    if (!text) return std::nullopt;
    auto lists = DecodeNested<T>(*text);
    if (!lists) KeepDamaged(prefs, *text);
    return lists;
  }

  template <class T, std::invocable MakeDefault>
  static std::vector<T> LoadIListNested(std::string_view prefs, MakeDefault&& defaultValue) {
    auto lists = LoadIListNested<T>(prefs);
    if (lists) return std::move(*lists);
    return defaultValue();
  }

  // The stored text of a record, and back. Decode gives nothing for a text that
  // is not JSON or whose members have the wrong types; it never throws.
  template <class T>
  static std::string Encode(const T& record) {
    std::string text;
    text.reserve(256);
    Write(text, record);
    return text;
  }

  template <class T>
  static std::optional<T> Decode(std::string_view text) {
    try {
      Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
      if (json.is_discarded()) return std::nullopt;
      T record{};
      if (!FromJson(json, record)) return std::nullopt;
      return record;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  template <class T>
  static std::string EncodeNested(const std::vector<T>& lists) {
    std::string text;
    for (const T& element : lists) {
      text += Encode(JsonIListWrapper<T>(element));
      text += NESTED_SEPARATOR;
    }
    return text;
  }

  template <class T>
  static std::optional<std::vector<T>> DecodeNested(std::string_view text) {
    std::vector<T> lists;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(NESTED_SEPARATOR, start);
      if (end == std::string_view::npos) end = text.size();
      if (end > start) {
        auto wrapper = Decode<JsonIListWrapper<T>>(text.substr(start, end - start));
        if (!wrapper) return std::nullopt;
        lists.push_back(std::move(wrapper->list));
      }
      start = end + 1;
    }
    return lists;
  }

  // Fills a key format such as "started-{0}" or "postcard-win-anim-{0},{1},{2}":
  // each "{n}" becomes values[n] in decimal, without grouping.
  static std::string FormatKey(std::string_view format, std::initializer_list<long long> values);

 private:
  // Field probe: lets the encoder ask whether a type is a record.
  struct FieldProbe {
    template <class U>
    void operator()(const char*, U&) const {}
  };

  template <class T>
  static constexpr bool IsRecord = requires(T& record, FieldProbe probe) { T::StoredFields(record, probe); };

  template <class T>
  struct IsVector : std::false_type {};
  template <class U, class A>
  struct IsVector<std::vector<U, A>> : std::true_type {};

  template <class T>
  struct IsSharedPtr : std::false_type {};
  template <class U>
  struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

  // Writes the compact text directly, members in declaration order; strings
  // and floating point go through the JSON library so the text is exactly
  // what it would write. Field names are plain identifiers, written as they are.
  template <class T>
  static void Write(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
      WriteInteger(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
      WriteInteger(out, value);
    } else if constexpr (std::is_floating_point_v<T>) {
      out += Dump(Json(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
      out += Dump(Json(value));
    } else if constexpr (IsSharedPtr<T>::value) {
      if (value) {
        Write(out, *value);
      } else {
        out += "null";
      }
    } else if constexpr (IsVector<T>::value) {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        Write(out, element);
      }
      out += ']';
    } else {
      static_assert(IsRecord<T>, "not a stored type");
      out += '{';
      bool first = true;
      T::StoredFields(value, [&out, &first](const char* name, const auto& field) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
        Write(out, field);
      });
      out += '}';
    }
  }

  template <class I>
  static void WriteInteger(std::string& out, I value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  }

  template <class I>
  static bool IntegerFromJson(const Json& in, I& value) {
    if (!in.is_number_integer()) return false;
    if (in.is_number_unsigned()) {
      auto v = in.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
      value = static_cast<I>(v);
      return true;
    }
    auto v = in.get<int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (v < static_cast<int64_t>(std::numeric_limits<I>::min())) return false;
    } else {
      if (v < 0) return false;
    }
    if (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    value = static_cast<I>(v);
    return true;
  }

  // A member the record does not declare is ignored; a declared field without
  // a member keeps its constructor value; a member of the wrong type fails.
  template <class T>
  static bool FromJson(const Json& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!in.is_boolean()) return false;
      value = in.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      if (!IntegerFromJson(in, raw)) return false;
      value = static_cast<T>(raw);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      return IntegerFromJson(in, value);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!in.is_number()) return false;
      value = in.get<T>();
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!in.is_string()) return false;
      value = in.get<std::string>();
      return true;
    } else if constexpr (IsSharedPtr<T>::value) {
      // The writer writes an empty pointer as null; read it back as one.
      if (in.is_null()) {
        value = nullptr;
        return true;
      }
      auto element = std::make_shared<typename T::element_type>();
      if (!FromJson(in, *element)) return false;
      value = std::move(element);
      return true;
    } else if constexpr (IsVector<T>::value) {
      if (!in.is_array()) return false;
      T list;
      list.reserve(in.size());
      for (const auto& item : in) {
        typename T::value_type element{};
        if (!FromJson(item, element)) return false;
        list.push_back(std::move(element));
      }
      value = std::move(list);
      return true;
    } else {
      static_assert(IsRecord<T>, "not a stored type");
      if (!in.is_object()) return false;
      bool ok = true;
      T::StoredFields(value, [&in, &ok](const char* name, auto& field) {
        if (!ok) return;
        auto it = in.find(name);
        if (it != in.end() && !FromJson(*it, field)) ok = false;
      });
      return ok;
    }
  }

  static std::string Dump(const Json& json);
  // The text under the key, or nothing when the key is absent. A key that holds
  // a number where a record belongs counts as damaged and reads as absent.
  static std::optional<std::string> ReadStoredText(std::string_view prefs);
};
