/*
 * Builds one set of settings from layered JSON sources and hands out typed readings of it.
 * FetchConfig lays the override file over the shipped asset, then, when an address is set, the
 * checked reply or the cached one over both. The result replaces the active values in one move,
 * and ConfigDataLoaded then opens GetValue and raises the event. All of this shares one
 * process-wide state, so a custom source, fetcher or timeout must be set before Init to affect the
 * first fetch.
 */
#include "services/remote_config_manager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/net/http_client.h"
#include "engine/resources.h"
#include "services/service_settings.h"

namespace {

// Defaults and active values are kept apart: a fetch replaces only the active set, and GetValue
// falls back to the defaults key by key.
struct ClientState {
  bool initialized = false;
  bool configLoaded = false;
  RemoteConfigManager::Json defaults = RemoteConfigManager::Json::object();
  RemoteConfigManager::Json active = RemoteConfigManager::Json::object();
  bool customSource = false;
  std::string shippedAsset;
  std::string overrideFile;
  RemoteConfigManager::Fetcher fetcher;
  double timeoutSeconds = RemoteConfigManager::FETCH_TIMEOUT_SECONDS;
};

// Built on first use, so a call made during static start-up still finds a constructed state.
ClientState& State() {
  static ClientState state;
  return state;
}

// The values of one source, or nothing (logged) when it is not a JSON object.
std::optional<RemoteConfigManager::Json> ParseValues(const std::string& text, const std::string& where) {
  auto json = RemoteConfigManager::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Warning("Remote config values are not a JSON object, ignored: " + where);
    return std::nullopt;
  }
  return json;
}

std::optional<RemoteConfigManager::Json> ReadShipped(const std::string& asset) {
  auto text = engine::Resources::LoadText(asset);  // logs a missing asset
  if (!text) return std::nullopt;
  return ParseValues(*text, asset);
}

// A missing override file is the normal case and stays quiet.
std::optional<RemoteConfigManager::Json> ReadOverride(const std::string& path) {
  // An empty path means no override file, which is how SetLocalSource without a second argument
  // turns that layer off.
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseValues(text.str(), path);
}

}  // namespace

std::optional<int64_t> RemoteConfigManager::ConfigValue::LongValue() const {
  if (!value_ || !value_->is_number_integer()) return std::nullopt;
  // Unsigned values past the signed range wrap, as a 64-bit read would.
  if (value_->is_number_unsigned()) return static_cast<int64_t>(value_->get<uint64_t>());
  return value_->get<int64_t>();
}

// Accepts integers as well: a stored 3 reads as 3.0, while LongValue gives nothing for 3.0.
std::optional<double> RemoteConfigManager::ConfigValue::DoubleValue() const {
  if (!value_ || !value_->is_number()) return std::nullopt;
  return value_->get<double>();
}

std::optional<bool> RemoteConfigManager::ConfigValue::BooleanValue() const {
  if (!value_ || !value_->is_boolean()) return std::nullopt;
  return value_->get<bool>();
}

std::optional<std::string> RemoteConfigManager::ConfigValue::StringValue() const {
  if (!value_ || !value_->is_string()) return std::nullopt;
  return value_->get<std::string>();
}

// The flag is set before the fetch because, with no address, the announcement runs inside
// FetchConfig; a handler that calls Init again then returns at once instead of starting over.
void RemoteConfigManager::Init() {
  auto& s = State();
  if (s.initialized) return;
  s.initialized = true;
  FetchConfig();
}

namespace {

std::string DataFile(std::string_view name) {
  return engine::Application::persistentDataPath() + "/" + std::string(name);
}

// The cache is written whole through a new file moved over the old one, so a
// crash mid-write leaves the previous cache.
void WriteCache(const RemoteConfigManager::Json& values) {
  const std::string path = DataFile(RemoteConfigManager::CACHE_FILE);
  const std::string temp = path + ".new";
  {
    // The inner block ends the stream's life, which closes the file before the rename below moves
    // it.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << values.dump();
    if (!out) {
      engine::Log::Warning("Remote config cache cannot be written: " + path);
      return;
    }
  }
  // With an error code the rename reports failure without throwing, so a cache that cannot be
  // replaced costs a warning and the fetched values still become active.
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) engine::Log::Warning("Remote config cache cannot be written: " + path);
}

// Merges the top level only: {"b": 3, "c": 4} over {"a": 1, "b": 2} gives a 1, b 3, c 4, while a
// nested object is replaced whole. An absent layer changes nothing.
void LayOver(RemoteConfigManager::Json& into, const std::optional<RemoteConfigManager::Json>& values) {
  if (!values) return;
  for (auto& [key, value] : values->items()) into[key] = value;
}

}  // namespace

// Off the main thread, bounded in time and size; the reply comes back on the
// main thread at the start of a frame.
void HttpFetcher(const std::string& url, std::function<void(RemoteConfigManager::FetchResult)> done) {
  engine::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = State().timeoutSeconds;
  // Connecting gets at most 3 seconds of the whole limit: 3 of the usual 5, but 2 when the limit
  // is shortened to 2.
  request.connectTimeoutSeconds = std::min(request.timeoutSeconds, 3.0);
  request.maxBytes = RemoteConfigManager::MAX_REPLY_BYTES;
  engine::HttpClient::Send(std::move(request), [done = std::move(done)](const engine::HttpResponse& response) {
    RemoteConfigManager::FetchResult result;
    // A failure without an error text is described by its status, such as "status 404", so the
    // warning in FetchConfig has a reason to print.
    result.ok = response.ok();
    if (result.ok)
      result.body = response.body;
    else
      result.error = response.error.empty() ? "status " + std::to_string(response.status) : response.error;
    done(std::move(result));
  });
}

// Filters a reply member by member, so one bad value does not cost the others. Keys the shipped
// object lacks pass unchecked, which means that an empty shipped object lets every member through.
std::optional<RemoteConfigManager::Json> RemoteConfigManager::CheckedReply(const std::string& body,
                                                                           const Json& shipped) {
  Json reply = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (reply.is_discarded() || !reply.is_object()) {
    engine::Log::Warning("Remote config reply is not a JSON object; the held values stay");
    return std::nullopt;
  }
  Json checked = Json::object();
  std::string wrong;
  for (auto& [key, value] : reply.items()) {
    auto known = shipped.find(key);
    if (known != shipped.end()) {
      // A shipped integer 5 refuses 5.5, but a shipped 0.5 accepts 1, since a whole number is
      // still a valid value for a fractional setting. A shipped null, array or object matches no
      // case, so a remote value for such a key is left out.
      const bool sameKind = (known->is_number_integer() && value.is_number_integer()) ||
                            (known->is_number_float() && value.is_number()) ||
                            (known->is_boolean() && value.is_boolean()) || (known->is_string() && value.is_string());
      if (!sameKind) {
        wrong += (wrong.empty() ? "" : ", ") + key;
        continue;
      }
    }
    checked[key] = value;
  }
  if (!wrong.empty()) engine::Log::Warning("Remote config values of the wrong type keep the held values: " + wrong);
  return checked;
}

// Later layers win: with a key at 1 in the asset, 2 in the override file and 3 in the reply, the
// active value is 3; without the reply or a cached value it is 2.
void RemoteConfigManager::FetchConfig() {
  auto& s = State();
  std::string shipped = s.customSource ? s.shippedAsset : std::string(SHIPPED_VALUES_ASSET);
  std::string override = s.customSource ? s.overrideFile : DataFile(OVERRIDE_VALUES_FILE);
  std::optional<Json> shippedValues = ReadShipped(shipped);
  Json local = Json::object();
  LayOver(local, shippedValues);
  LayOver(local, ReadOverride(override));

  const std::string url = ServiceSettings::Get(ServiceSettings::REMOTE_CONFIG_URL);
  if (url.empty()) {
    // Activate, whatever the outcome: a failed read leaves only the defaults.
    s.active = std::move(local);
    // The read ran on the main thread, so the announcement can follow at once.
    ConfigDataLoaded();
    return;
  }
  // The types come from the shipped asset alone, so an override file cannot change which remote
  // values are accepted.
  const Json shippedTypes = shippedValues ? *shippedValues : Json::object();
  Fetcher fetch = s.fetcher ? s.fetcher : HttpFetcher;
  // The local layers travel inside the callback and become active only there, so until the fetch
  // ends GetValue does not see them.
  fetch(url, [local = std::move(local), shippedTypes](FetchResult result) mutable {
    auto& st = State();
    std::optional<Json> remote;
    if (result.ok) {
      remote = CheckedReply(result.body, shippedTypes);
      // Only the checked members are stored, so values refused here do not return through the
      // cache.
      if (remote) WriteCache(*remote);
    } else {
      // The address may carry a key: the reason only.
      engine::Log::Warning("Remote config fetch failed (" + result.error + "); the cached values stand in");
    }
    // Reached with nothing after a failed fetch and after a refused reply alike. A usable reply
    // skips the cache entirely, so a key it no longer carries falls back to the local value, not
    // to the cached one. With no cache either, the local layers stand alone.
    if (!remote) remote = ReadOverride(DataFile(CACHE_FILE));
    LayOver(local, remote);
    st.active = std::move(local);
    ConfigDataLoaded();
  });
}

// The flag goes up before the event, because GetValue refuses to read without it and handlers read
// their settings from inside the event.
void RemoteConfigManager::ConfigDataLoaded() {
  State().configLoaded = true;
  OnConfigLoaded().Raise();
  engine::Log::Info("Remote Config Data Fetched");
}

// Before loading, even the values from SetDefaults are withheld: the caller gets an empty value
// and an error is logged.
RemoteConfigManager::ConfigValue RemoteConfigManager::GetValue(std::string_view key) {
  auto& s = State();
  if (!s.configLoaded) {
    engine::Log::Error("Remote config is not loaded yet; wait for OnConfigLoaded before reading \"" +
                       std::string(key) + "\"");
    return ConfigValue();
  }
  std::string name(key);
  if (auto it = s.active.find(name); it != s.active.end()) return ConfigValue(*it);
  if (auto it = s.defaults.find(name); it != s.defaults.end()) return ConfigValue(*it);
  return ConfigValue();
}

// Replaces the whole earlier set. Anything but an object becomes an empty object, so the lookup in
// GetValue finds no key there.
void RemoteConfigManager::SetDefaults(const Json& defaults) {
  State().defaults = defaults.is_object() ? defaults : Json::object();
}

const RemoteConfigManager::Json& RemoteConfigManager::Defaults() { return State().defaults; }

bool RemoteConfigManager::Initialized() { return State().initialized; }
bool RemoteConfigManager::ConfigLoaded() { return State().configLoaded; }

engine::Event<>& RemoteConfigManager::OnConfigLoaded() {
  // Function-local: handlers register during static start-up.
  static engine::Event<> onConfigLoaded;
  return onConfigLoaded;
}

// Takes effect at the next FetchConfig. The separate flag lets an empty override path mean "none"
// and not the usual file.
void RemoteConfigManager::SetLocalSource(std::string shippedAsset, std::string overrideFile) {
  auto& s = State();
  s.customSource = true;
  s.shippedAsset = std::move(shippedAsset);
  s.overrideFile = std::move(overrideFile);
}

void RemoteConfigManager::SetFetcher(Fetcher fetcher) { State().fetcher = std::move(fetcher); }
void RemoteConfigManager::SetFetchTimeout(double seconds) { State().timeoutSeconds = seconds; }

void RemoteConfigManager::Reset() {
  auto& s = State();
  s.initialized = false;
  s.configLoaded = false;
  s.defaults = Json::object();
  s.active = Json::object();
  s.customSource = false;
  s.shippedAsset.clear();
  s.overrideFile.clear();
  s.fetcher = nullptr;
  s.timeoutSeconds = FETCH_TIMEOUT_SECONDS;
}
