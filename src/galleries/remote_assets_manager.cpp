/*
 * Sets up where downloadable content comes from and provides the means to fetch it. Init settles
 * the settings first; OnBecameReady then sets the ready flag, runs the preloaders named in the
 * preload list and finally tells the listeners. A preloader must therefore be registered before
 * Init to take part. RunOffMainThread puts slow work on a thread and sends its follow-up to the
 * main thread, while FetchRemoteFile does one blocking download with retries. The workers and the
 * preloader table share one mutex.
 */
#include "galleries/remote_assets_manager.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/main_thread_dispatcher.h"
#include "engine/platform.h"
#include "engine/net/http_client.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {

// `running` counts workers that have not finished, while `threads` also keeps the handles of
// finished ones until WaitIdle or the destructor joins them.
struct Workers {
  std::mutex mutex;
  std::condition_variable idle;
  int running = 0;
  std::map<std::string, std::function<void()>> preloaders;
  // Joined when the process ends, so no worker outlives the statics it uses.
  std::vector<std::thread> threads;
  ~Workers() {
    for (auto& t : threads)
      if (t.joinable()) t.join();
  }
};

Workers& W() {
  static Workers w;
  return w;
}

// FetchRemoteFile appends the key straight to this address. A `?` or `#` in it would push the key
// out of the path and into the query or fragment, so both are refused along with spaces, control
// characters and non-ASCII bytes.
bool PlainUrl(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '?' || c == '#') return false;
  return true;
}

// "remote_store.json": a missing file is no host; a damaged one is logged and ignored.
void ReadSettingsFile(RemoteStoreSettings& s, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, damaged text gives a discarded value, which is not an object and so lands
  // in the error branch below.
  const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    engine::Log::Error("remote store: " + path + " is not a JSON object; no file host is used");
    return;
  }
  if (auto it = json.find("baseUrl"); it != json.end()) {
    std::string url = it->is_string() ? it->get<std::string>() : std::string();
    // The closing slash lets a key be joined without further checks: "files" becomes "files/". A
    // value that is not a string turns into an empty one and ends in the error below.
    if (!url.empty() && url.back() != '/') url += '/';
    if (PlainUrl(url) && url.size() < 512)
      s.baseUrl = url;
    else
      engine::Log::Error("remote store: the base address in " + path + " is not a plain http(s) address; no file host is used");
  }
  if (auto it = json.find("maxRetryTime"); it != json.end()) {
    if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 60)
      s.maxRetryTime = it->get<float>();
    else
      engine::Log::Error("remote store: maxRetryTime in " + path + " is not 0 to 60 seconds; keeping " +
                         std::to_string(s.maxRetryTime));
  }
}

}  // namespace

void RemoteAssetsManager::Init() {
  if (initialized) return;
  InitSettings();
  OnBecameReady();
  initialized = true;
}

void RemoteAssetsManager::InitSettings() {
  // Settings given through UseSettings win: neither the defaults nor the settings file replaces
  // them until Reset.
  if (customSettings_) return;
  RemoteStoreSettings s;
  s.maxRetryTime = remoteStoreMaxRetryTime;
  const std::string data = engine::Application::persistentDataPath();
  // Without a data folder there is no cache folder and no settings file to read, so only the
  // built-in folder is filled in.
  if (!data.empty()) {
    s.cacheFolder = (fs::path(data) / CACHE_FOLDER).string();
    ReadSettingsFile(s, (fs::path(data) / SETTINGS_FILE).string());
  }
  s.builtInFolder = (fs::path(engine::Resources::Root()) / BUILT_IN_FOLDER).string();
  // Written back because the settings file may have changed the value, and the two copies should
  // agree.
  remoteStoreMaxRetryTime = s.maxRetryTime;
  settings_ = std::move(s);
}

void RemoteAssetsManager::UseSettings(RemoteStoreSettings settings) {
  settings_ = std::move(settings);
  remoteStoreMaxRetryTime = settings_.maxRetryTime;
  customSettings_ = true;
}

void RemoteAssetsManager::OnBecameReady() {
  if (isRemoteStoreReady) return;
  engine::Log::Info(settings_.baseUrl.empty()
                        ? std::string("remote store: ready; no file host set, the cached and shipped content serves")
                        : "remote store: ready; content may now load from " + settings_.baseUrl);
  // Set before the preloaders run, so one that checks the flag already finds the store ready.
  isRemoteStoreReady = true;
  PreloadAssets();
  onRemoteStoreReady.Raise();
}

void RemoteAssetsManager::RegisterPreloader(std::string key, std::function<void()> preload) {
  std::lock_guard lock(W().mutex);
  // Registering a key a second time replaces the earlier function.
  W().preloaders[std::move(key)] = std::move(preload);
}

void RemoteAssetsManager::PreloadAssets() {
  const RemoteAssetsPreloadList list = RemoteAssetsPreloadList::GetInstance();
  for (const std::string& key : list.Keys()) {
    std::function<void()> preload;
    {
      std::lock_guard lock(W().mutex);
      // Copied under the lock but called after it is released. A preloader may itself call
      // RunOffMainThread, which takes the same non-recursive mutex and would deadlock.
      if (auto it = W().preloaders.find(key); it != W().preloaders.end()) preload = it->second;
    }
    if (preload)
      preload();
    else
      engine::Log::Warning("remote store: nothing knows how to preload \"" + key + "\"");
  }
}

// `work` runs away from the main thread and returns the function that should run on it; an empty
// function means there is nothing to follow up.
void RemoteAssetsManager::RunOffMainThread(std::function<std::function<void()>()> work) {
  // Headless runs repeat frame for frame: the work is done at once, its result
  // still arriving at the start of the next frame, as a download would.
  if (engine::Platform* platform = engine::Application::PlatformImpl(); platform && platform->IsHeadless()) {
    if (std::function<void()> then = work()) engine::MainThreadDispatcher::Post(std::move(then));
    return;
  }
  Workers& w = W();
  // Held until the handle is stored. The worker needs the same mutex to lower `running`, so
  // WaitIdle cannot see zero while a handle is still missing from the list.
  std::lock_guard lock(w.mutex);
  ++w.running;
  w.threads.emplace_back([work = std::move(work)] {
    std::function<void()> then = work();
    // Posted before the count drops, so once WaitIdle returns the follow-ups are queued, though
    // not necessarily run.
    if (then) engine::MainThreadDispatcher::Post(std::move(then));
    Workers& w = W();
    std::lock_guard lock(w.mutex);
    --w.running;
    w.idle.notify_all();
  });
}

// Must not be called from a worker: that worker is itself counted in `running`, so the wait would
// never end.
void RemoteAssetsManager::WaitIdle() {
  Workers& w = W();
  std::vector<std::thread> done;
  {
    std::unique_lock lock(w.mutex);
    w.idle.wait(lock, [&] { return w.running == 0; });
    // The handles are taken out under the lock and joined after it, so other threads can use the
    // mutex during the joins.
    done.swap(w.threads);
  }
  for (auto& t : done) t.join();
}

void RemoteAssetsManager::Reset() {
  // Comes first, so no worker is still running while the fields below are cleared.
  WaitIdle();
  {
    std::lock_guard lock(W().mutex);
    W().preloaders.clear();
  }
  initialized = false;
  isRemoteStoreReady = false;
  onRemoteStoreReady.Clear();
  remoteStoreMaxRetryTime = 0.5f;
  settings_ = {};
  customSettings_ = false;
}

RemoteAssetsPreloadList RemoteAssetsPreloadList::GetInstance() {
  RemoteAssetsPreloadList list;
  const std::string path = engine::Resources::FindPath(RESOURCE_NAME);
  // Having no list is a normal case and gives an empty one without a log; only a list that cannot
  // be read as expected is reported.
  if (path.empty()) return list;
  const auto text = engine::Resources::LoadText(RESOURCE_NAME);
  const auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array()) {
    engine::Log::Error("RemoteAssetsPreloadList is not {\"keys\": [...]}; nothing is preloaded");
    return list;
  }
  // Entries that are not strings are dropped, and the rest keep the file's order, which is the
  // order PreloadAssets follows.
  for (const auto& k : json["keys"])
    if (k.is_string()) list.keys.push_back(k.get<std::string>());
  return list;
}

RemoteAssetsManager::FetchResult RemoteAssetsManager::FetchRemoteFile(const RemoteStoreSettings& settings,
                                                                      const std::string& key, size_t maxBytes) {
  if (settings.baseUrl.empty()) return {std::nullopt, "no file host is set"};
  using Clock = std::chrono::steady_clock;
  // One deadline covers all attempts together. The floor of 0.05 s leaves time for a try even when
  // the retry time is zero.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(std::max(0.05f, settings.maxRetryTime)));
  engine::HttpRequest request;
  request.url = settings.baseUrl + key;
  request.maxBytes = maxBytes;
  std::string error;
  // The pauses double and then level off: 25, 50, 100, 200, 200 milliseconds, as the shift stops
  // at 3.
  for (int attempt = 0;; ++attempt) {
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) break;
    // Each attempt gets only the time that is left. With a retry time of 0.5 s, a first try
    // failing after 0.2 s and a pause of 0.025 s leave about 0.275 s for the second.
    request.timeoutSeconds = left;
    request.connectTimeoutSeconds = left;
    const engine::HttpResponse reply = engine::HttpClient::Fetch(request);
    if (reply.ok()) return {reply.body, {}};
    // Keeps the latest failure for the final message. Connection errors and statuses from 500 up
    // lead to another try; those from 400 to 499 end the loop.
    error = !reply.error.empty() ? reply.error : "status " + std::to_string(reply.status);
    // The host has answered: asking again gives the same answer.
    if (reply.status >= 400 && reply.status < 500) break;
    // A short pause between attempts, on this worker only.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(200, 25 << std::min(attempt, 3))));
  }
  return {std::nullopt, request.url + ": " + (error.empty() ? "no reply within the retry time" : error)};
}
