#pragma once
// Client of the remote configuration: fetches the remote values once per
// process, activates them and announces on the main thread that they are
// available.
//
// The values are a JSON object of key -> value. The local layers come first:
// the asset "remote_config_defaults.json", whose members the file
// "remote_config.json" in the player's data folder, when present, overrides
// key by key. So a first start tunes the settings and grants the initial
// coins without any network.
//
// With an address set (ServiceSettings::REMOTE_CONFIG_URL) the remote object is
// fetched over HTTP(S) off the main thread, with a timeout, and laid over the
// local layers; the reply is kept in the data folder ("remote_config_cache.json")
// and stands in when the network is down. A reply that is not a JSON object
// keeps the held values (the cache), and a value whose type differs from the
// shipped one is left out; each logs one line. The announcement comes on the
// main thread once the fetch ended, whatever its outcome.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/event.h"

class RemoteConfigManager {
 public:
  using Json = nlohmann::ordered_json;

  // The value of one key: the remote value, else the default handed over with
  // SetDefaults, else empty. Each reading gives nothing when the value is
  // empty or of another type (a text "12" is not an integer).
  class ConfigValue {
   public:
    ConfigValue() = default;
    explicit ConfigValue(Json value) : value_(std::move(value)) {}
    bool HasValue() const { return value_.has_value(); }
    std::optional<int64_t> LongValue() const;
    std::optional<double> DoubleValue() const;
    std::optional<bool> BooleanValue() const;
    std::optional<std::string> StringValue() const;

   private:
    std::optional<Json> value_;
  };

  // Starts the client once: later calls do nothing. The local source needs no
  // cloud platform, so the fetch starts at once.
  static void Init();
  // Reads the local source, activates its values, then announces.
  static void FetchConfig();
  // Main thread: marks the configuration loaded, runs OnConfigLoaded, logs.
  static void ConfigDataLoaded();
  static ConfigValue GetValue(std::string_view key);
  // A JSON object, key -> default value; keys keep the order given.
  static void SetDefaults(const Json& defaults);
  static const Json& Defaults();

  static bool Initialized();
  static bool ConfigLoaded();
  static engine::Event<>& OnConfigLoaded();

  static constexpr std::string_view SHIPPED_VALUES_ASSET = "remote_config_defaults.json";
  static constexpr std::string_view OVERRIDE_VALUES_FILE = "remote_config.json";
  static constexpr std::string_view CACHE_FILE = "remote_config_cache.json";
  static constexpr double FETCH_TIMEOUT_SECONDS = 5;
  static constexpr size_t MAX_REPLY_BYTES = 256 * 1024;

  // The outcome of one fetch: the reply's body when it came with a 2xx
  // status, else the reason it did not.
  struct FetchResult {
    bool ok = false;
    std::string body;
    std::string error;
  };
  // The transport: GET `url`, then `done` on the main thread. The engine's
  // HTTP client by default; tests plug in their own.
  using Fetcher = std::function<void(const std::string& url, std::function<void(FetchResult)> done)>;
  // Null: the engine's HTTP client.
  static void SetFetcher(Fetcher fetcher);
  // The whole fetch's time limit (tests shorten it).
  static void SetFetchTimeout(double seconds);
  // The values of a fetched reply that may be used: nothing when it is not a
  // JSON object (logged); members whose type differs from the shipped value
  // of that key left out (logged once, naming them).
  static std::optional<Json> CheckedReply(const std::string& body, const Json& shipped);

  // Another local source: an asset name and an override file path (empty:
  // none). Without it: SHIPPED_VALUES_ASSET, and OVERRIDE_VALUES_FILE in the
  // data folder.
  static void SetLocalSource(std::string shippedAsset, std::string overrideFile = {});

  // Back to "not initialized", no values, the usual source, the start-up
  // sequence not run; handlers stay registered. Tests.
  static void Reset();
};
