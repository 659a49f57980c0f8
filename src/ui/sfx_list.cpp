/*
 * Turns the sound list's JSON into entries and serves lookups from one shared copy. Instance loads
 * the text, runs Parse and keeps the result; a failure stores nothing, so the next call starts
 * again. Parse gives up only when the outer shape is wrong, while a bad clip, setting or vibration
 * costs an entry just that part. Pointers from Instance and references from Get point into the
 * held list and last only as long as it does.
 */
#include "ui/sfx_list.h"

#include <nlohmann/json.hpp>

#include <array>

#include "engine/log.h"
#include "engine/resources.h"

namespace {

using Json = nlohmann::json;
using Mode = HapticsManager::Mode;

// The position is cast straight to Mode, so the order must match the enum's numbering: "Warning"
// and 3 both give the mode with value 3.
constexpr std::array<std::string_view, 8> MODE_NAMES = {
    "None", "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact"};


// Null means None, while nullopt means the value was not understood and lets the caller warn.
// Numbers outside 0 to 7 and fractional ones such as 2.0 are not understood.
std::optional<Mode> ReadMode(const Json& value) {
  if (value.is_null()) return Mode::None;
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    for (size_t i = 0; i < MODE_NAMES.size(); ++i)
      if (text == MODE_NAMES[i]) return static_cast<Mode>(i);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<int64_t>();
    if (n >= 0 && n < static_cast<int64_t>(MODE_NAMES.size())) return static_cast<Mode>(n);
  }
  return std::nullopt;
}

// An absent or null key keeps the field's default without complaint. A value of the wrong kind
// keeps it too but sets `bad`, which is never cleared here, so one flag can gather several calls.
template <typename T>
void ReadField(const Json& object, const char* key, T& field, bool& bad) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) field = it->get<bool>(); else bad = true;
  } else {
    if (it->is_number()) field = it->get<T>(); else bad = true;
  }
}

const SFXList::SFXListItem& EmptyItem() {
  // Static, so the reference Get returns for an unknown name stays valid after the call.
  static const SFXList::SFXListItem empty;
  return empty;
}

}  // namespace

SFXList* SFXList::Instance() {
  if (instance) return instance.get();
  auto text = engine::Resources::LoadText(RESOURCE_NAME);
  if (!text) {
    engine::Log::Error("Sound list " + engine::Log::Quoted(RESOURCE_NAME) + " could not be loaded; no sound will play");
    return nullptr;
  }
  auto list = Parse(*text, RESOURCE_NAME);
  if (!list) return nullptr;
  instance = std::make_shared<SFXList>(std::move(*list));
  return instance.get();
}

bool SFXList::LogCalls() {
  SFXList* list = Instance();
  return list && list->logCalls;
}

const SFXList::SFXListItem& SFXList::Get(std::string_view name) const {
  for (const auto& item : sfxList)
    if (item.name == name) return item;
  return EmptyItem();
}

void SFXList::PrintNames() const {
  std::string line = "Songs list log";
  for (const auto& item : sfxList) {
    line += "\n" + item.name + " (";
    line += item.clip ? item.clip->name + ".wav" : std::string("no audio file assigned");
    line += ")";
  }
  engine::Log::Info(line);
}

std::optional<SFXList> SFXList::Parse(std::string_view text, std::string_view assetName) {
  Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // The tests run in this order because the square-bracket lookup is only fit for an object that
  // has the key. With exceptions off, broken syntax arrives as a discarded value.
  if (json.is_discarded() || !json.is_object() || !json.contains("sfxList") || !json["sfxList"].is_array()) {
    engine::Log::Error("Sound list " + engine::Log::Quoted(assetName) + " is not a sound list (expected {\"sfxList\": [...]})");
    return std::nullopt;
  }
  SFXList list;
  if (auto it = json.find("logCalls"); it != json.end() && it->is_boolean()) list.logCalls = it->get<bool>();
  size_t index = 0;
  for (const Json& entry : json["sfxList"]) {
    // Counted before any skip, so the number in a warning is the entry's zero-based place in the
    // file.
    const std::string where = "Sound list " + engine::Log::Quoted(assetName) + " entry " + std::to_string(index++);
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      engine::Log::Warning(where + " has no name; skipped");
      continue;
    }
    SFXListItem item;
    item.name = entry["name"].get<std::string>();
    if (auto it = entry.find("clip"); it != entry.end() && !it->is_null()) {
      // An empty name counts as no clip and passes without a warning; only a value that is not a
      // string is reported.
      if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
        // A missing clip is logged by the loader; the entry stays, silent.
        item.clip = engine::Resources::LoadAudioClip(it->get<std::string>());
      } else if (!it->is_string()) {
        engine::Log::Warning(where + " (" + item.name + ") has a clip that is not a resource name");
      }
    }
    if (auto it = entry.find("settings"); it != entry.end() && it->is_object()) {
      bool bad = false;
      ReadField(*it, "volume", item.settings.volume, bad);
      ReadField(*it, "pitch", item.settings.pitch, bad);
      ReadField(*it, "loop", item.settings.loop, bad);
      ReadField(*it, "playOnAwake", item.settings.playOnAwake, bad);
      // Only the faulty fields keep their defaults: with a text for "volume" and 1.2 for "pitch",
      // the pitch still applies.
      if (bad) engine::Log::Warning(where + " (" + item.name + ") has settings of the wrong kind; defaults used");
    }
    if (auto it = entry.find("vibration"); it != entry.end()) {
      if (auto mode = ReadMode(*it)) {
        item.vibration = *mode;
      } else {
        engine::Log::Warning(where + " (" + item.name + ") has an unknown vibration; None used");
      }
    }
    list.sfxList.push_back(std::move(item));
  }
  return list;
}

// Releases the list held before, so entries obtained from it must not be used afterwards unless
// the caller shares its ownership.
void SFXList::SetInstance(std::shared_ptr<SFXList> list) { instance = std::move(list); }
