// The remote configuration reply: the JSON object of tuning values fetched
// over the network, checked against the shipped values' types before use.
//
// Checked: a reply is refused exactly when it is not a JSON object; what is
// kept is the reply's own values, a shipped key only with the shipped kind
// (and readable as that kind), an unknown key as it came; a reply member is
// left out only for a wrong kind; a tuned integer the settings would take
// also passes the stored record's range check; and the kept values written as
// the cache read back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/game_settings.h"
#include "economy/remote_config.h"
#include "fuzz_check.h"
#include "services/remote_config_manager.h"

namespace {

using Json = RemoteConfigManager::Json;

Json shipped = Json::object();

bool SameKind(const Json& wanted, const Json& value) {
  return (wanted.is_number_integer() && value.is_number_integer()) || (wanted.is_number_float() && value.is_number()) ||
         (wanted.is_boolean() && value.is_boolean()) || (wanted.is_string() && value.is_string());
}

bool Readable(const Json& wanted, const Json& value) {
  const RemoteConfigManager::ConfigValue config(value);
  if (wanted.is_number_integer()) return config.LongValue().has_value();
  if (wanted.is_number_float()) return config.DoubleValue().has_value();
  if (wanted.is_boolean()) return config.BooleanValue().has_value();
  if (wanted.is_string()) return config.StringValue().has_value();
  return true;
}

bool AllFinite(const Json& value) {
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_structured())
    for (const Json& item : value)
      if (!AllFinite(item)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  std::ifstream file(std::string(NONOGRAM_ASSETS_DIR) + "/" + std::string(RemoteConfigManager::SHIPPED_VALUES_ASSET));
  std::stringstream text;
  text << file.rdbuf();
  shipped = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!shipped.is_object() || shipped.empty()) fuzz::Fail("the shipped remote values do not read");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const Json reply = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  const std::optional<Json> checked = RemoteConfigManager::CheckedReply(body, shipped);
  fuzz::Check(checked.has_value() == (!reply.is_discarded() && reply.is_object()),
              "a reply refused or kept against its form");
  if (!checked) return 0;
  fuzz::Check(checked->is_object(), "the kept values are not an object");
  for (const auto& [key, value] : checked->items()) {
    auto from = reply.find(key);
    fuzz::Check(from != reply.end() && *from == value, "a kept value the reply does not hold", key);
    if (auto known = shipped.find(key); known != shipped.end()) {
      fuzz::Check(SameKind(*known, value), "a kept value of the wrong kind", key);
      fuzz::Check(Readable(*known, value), "a kept value that does not read as its kind", key);
    }
  }
  for (const auto& [key, value] : reply.items()) {
    if (checked->contains(key)) continue;
    auto known = shipped.find(key);
    fuzz::Check(known != shipped.end() && !SameKind(*known, value), "a reply value left out without a reason", key);
  }
  // The settings take a tuned integer only inside its range; whatever they
  // take that way must also pass the check a stored settings record gets.
  GameSettings settings;
  for (const RemoteConfig::IntKey& k : RemoteConfig::IntKeys()) {
    auto it = checked->find(std::string(k.key));
    if (it == checked->end()) continue;
    const std::optional<int64_t> v = RemoteConfigManager::ConfigValue(*it).LongValue();
    if (!v || !GameSettings::RangeOf(k.field).Contains(*v)) continue;
    fuzz::Check(*v >= INT32_MIN && *v <= INT32_MAX, "a value in range that does not fit a setting", k.key);
    settings.*k.field = static_cast<int>(*v);
  }
  fuzz::Check(GameSettings::ResetOutOfRange(settings, "fuzz").empty(),
              "a remote value in range that a stored settings record may not hold");
  // The cache is the kept values' text; numbers past a double's range have no
  // JSON text and are not compared.
  if (AllFinite(*checked)) {
    const Json cached = Json::parse(checked->dump(), nullptr, /*allow_exceptions=*/false);
    fuzz::Check(cached == *checked, "the kept values do not read back from their text");
  }
  return 0;
}
