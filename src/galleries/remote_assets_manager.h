#pragma once
// Downloadable content by key. The store is a plain HTTP file host (any static
// server or CDN) whose base address comes from "remote_store.json" in the data
// folder; downloads land in a persistent cache under the data folder, and the
// game's own copy in assets/ is the last resort, so everything plays offline.
//
// Readiness: the store becomes ready once per run (Init), and loads asked for
// before that complete with nothing. Loading runs on a worker thread; the
// result is delivered on the main thread at the start of a frame. Headless
// runs (tests, scripts) load at once instead, so they repeat exactly.
//
// What a key means is up to the asset type: RemoteAssetLoader<T>::Load runs
// on the worker with the store's settings and gives the asset or nothing.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/event.h"
#include "engine/log.h"

// Where content comes from; read once by InitSettings.
struct RemoteStoreSettings {
  // "http://host:port/folder/" with the trailing slash; empty: no file host.
  std::string baseUrl;
  // Downloads, one folder per asset key, under the data folder.
  std::string cacheFolder;
  // The shipped copies (assets/RemoteAssets), one folder per asset key.
  std::string builtInFolder;
  // Longest time one file's download may take, retries included.
  float maxRetryTime = 0.5f;
};

template <class T>
struct RemoteAssetLoader;  // static std::shared_ptr<T> Load(const RemoteStoreSettings&, const std::string& key)

class RemoteAssetsManager {
 public:
  RemoteAssetsManager() = delete;

  static constexpr std::string_view REMOTE_STORE_NOT_READY = "The remote file store is not ready yet";
  // In the data folder: {"baseUrl": "http://…/", "maxRetryTime": 0.5}.
  static constexpr std::string_view SETTINGS_FILE = "remote_store.json";
  static constexpr std::string_view CACHE_FOLDER = "remote-cache";
  static constexpr std::string_view BUILT_IN_FOLDER = "RemoteAssets";

  inline static bool initialized = false;
  inline static bool isRemoteStoreReady = false;
  inline static engine::Event<> onRemoteStoreReady;
  inline static float remoteStoreMaxRetryTime = 0.5f;

  // Once per run: settings, then ready (there is no services platform to
  // wait for on this machine; without a host the cache and shipped copies serve).
  static void Init();
  static void InitSettings();
  static void OnBecameReady();
  // Starts a load of every key of the preload list ("RemoteAssetsPreloadList" in
  // assets/) through the preloader registered for it, without waiting.
  static void PreloadAssets();
  // The asset types register how a key of theirs is preloaded.
  static void RegisterPreloader(std::string key, std::function<void()> preload);
  static const RemoteStoreSettings& Settings() { return settings_; }
  // For tests and tools: settings of their own (no file read).
  static void UseSettings(RemoteStoreSettings settings);

  // `done` runs on the main thread with the asset, or with nothing (also at
  // once when the store is not ready, with one error line).
  template <class T>
  static void LoadAsset(const std::string& key, std::function<void(std::shared_ptr<T>)> done = {}) {
    if (!isRemoteStoreReady) {
      engine::Log::Error(std::string(REMOTE_STORE_NOT_READY) + "; \"" + key + "\" is not loaded");
      if (done) done(nullptr);
      return;
    }
    RemoteStoreSettings settings = settings_;
    RunOffMainThread([settings, key, done = std::move(done)]() mutable -> std::function<void()> {
      std::shared_ptr<T> asset = RemoteAssetLoader<T>::Load(settings, key);
      return [asset = std::move(asset), done = std::move(done)] {
        if (done) done(asset);
      };
    });
  }

  // Worker thread: one file of the file host, at most `maxBytes`, retried
  // until `settings.maxRetryTime` has passed. Nothing and a reason on failure.
  struct FetchResult {
    std::optional<std::string> bytes;
    std::string error;
  };
  static FetchResult FetchRemoteFile(const RemoteStoreSettings& settings, const std::string& key, size_t maxBytes);

  // Runs `work` on a worker thread; what it returns is posted to the main
  // thread (engine::MainThreadDispatcher, run at the start of a frame).
  static void RunOffMainThread(std::function<std::function<void()>()> work);
  // Tests: waits until every worker has finished and posted its result.
  static void WaitIdle();
  // Tests: back to the state of a fresh run (waits for the workers first).
  static void Reset();

 private:
  inline static RemoteStoreSettings settings_;
  inline static bool customSettings_ = false;
};

// The keys to load as soon as the store is ready.
class RemoteAssetsPreloadList {
 public:
  static constexpr std::string_view RESOURCE_NAME = "RemoteAssetsPreloadList";
  const std::vector<std::string>& Keys() const { return keys; }
  // The built-in resource of that name; an empty list when there is none.
  static RemoteAssetsPreloadList GetInstance();

 private:
  std::vector<std::string> keys;
};
