/*
 * Finds an events pack in the first place that yields a good one and delivers it to the game, and
 * keeps the ids of the events last seen active. LoadEventsPackAsync may first wait for the remote
 * store, then Load passes the request to RemoteAssetsManager, whose result sets eventsPack before
 * a callback runs. The id list is separate: it lives in the key-value store with a copy in
 * loadedEvents_, and UpdateLoadedEvents writes both.
 */
#include "events/nonogram_events_loader.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "events/event_pack_cache.h"
#include "events/event_pack_reader.h"

namespace fs = std::filesystem;

namespace {

// The file host, by key under the base address.
class HostPackSource : public EventPackSource {
 public:
  // Keeps a reference to the settings, so they must outlive this source; the folder name is its
  // own copy.
  HostPackSource(const RemoteStoreSettings& settings, std::string folder)
      : settings_(settings), folder_(std::move(folder)) {}
  std::string Describe() const override { return "the file host " + settings_.baseUrl + folder_ + "/"; }
  Result Read(const std::string& key) override {
    // Checked before the key is joined to the folder, so a key that is not a plain relative name
    // is never fetched.
    if (!IsPlainRelativeKey(key)) return {std::nullopt, "\"" + key + "\" is not a plain file name"};
    auto r = RemoteAssetsManager::FetchRemoteFile(settings_, folder_ + "/" + key, EventPackLimits::MAX_FILE_BYTES);
    return {std::move(r.bytes), std::move(r.error)};
  }

 private:
  const RemoteStoreSettings& settings_;
  std::string folder_;
};

}  // namespace

NonogramEventsPackPtr RemoteAssetLoader<NonogramEventsPack>::Load(const RemoteStoreSettings& settings,
                                                                 const std::string& key) {
  // The key names a folder in every place; it must be a plain name too.
  if (!IsPlainRelativeKey(key)) {
    engine::Log::Error("events: \"" + key + "\" is not a plain pack name; nothing is loaded");
    return nullptr;
  }
  // An empty cacheFolder means no cache: the cache object below is still built, but neither
  // written nor read.
  const bool hasCache = !settings.cacheFolder.empty();
  EventPackCache cache((fs::path(settings.cacheFolder) / key).string());
  if (!settings.baseUrl.empty()) {
    HostPackSource host(settings, key);
    EventPackReadResult r = ReadEventPack(host);
    if (r.pack) {
      engine::Log::Info("events: pack \"" + key + "\" loaded from " + host.Describe());
      // Committed only once the whole pack has been read as good, so a failed download leaves the
      // earlier cached copy in place.
      if (hasCache) cache.Commit(r.files);
      return r.pack;
    }
    engine::Log::Error("events: " + host.Describe() + " gave no good pack (" + r.error + "); trying the cached copy");
  }
  if (hasCache) {
    if (auto folder = cache.CurrentFolder()) {
      FolderPackSource cached(*folder, "the cached copy " + *folder);
      EventPackReadResult r = ReadEventPack(cached);
      if (r.pack) {
        engine::Log::Info("events: pack \"" + key + "\" loaded from " + cached.Describe());
        return r.pack;
      }
      engine::Log::Error("events: " + cached.Describe() + " is not a good pack (" + r.error +
                         "); using the built-in pack");
    }
  }
  // The last resort, reached also when there is neither a host address nor a cache folder. If this
  // fails too, the caller gets null.
  FolderPackSource builtIn((fs::path(settings.builtInFolder) / key).string(), "the built-in pack");
  EventPackReadResult r = ReadEventPack(builtIn);
  if (r.pack) {
    engine::Log::Info("events: pack \"" + key + "\" loaded from the built-in pack");
    return r.pack;
  }
  engine::Log::Error("events: the built-in pack \"" + key + "\" is not a good pack (" + r.error + ")");
  return nullptr;
}

void NonogramEventsLoader::LoadEventsPackAsync(const std::string& name,
                                               std::function<void(NonogramEventsPackPtr)> loadedCallback,
                                               std::function<void()> failedCallback, bool waitForStore) {
  if (waitForStore && !RemoteAssetsManager::isRemoteStoreReady) {
    // The subscription is a member because its callback uses this; Reset drops it, so a load still
    // waiting for the store does not start.
    waitForStore_ = RemoteAssetsManager::onRemoteStoreReady.Subscribe(
        [this, name, loadedCallback = std::move(loadedCallback), failedCallback = std::move(failedCallback)] {
          Load(name, loadedCallback, failedCallback);
        });
    return;
  }
  Load(name, std::move(loadedCallback), std::move(failedCallback));
}

void NonogramEventsLoader::Load(const std::string& name, std::function<void(NonogramEventsPackPtr)> loaded,
                                std::function<void()> failed) {
  // The callback holds only a weak pointer to the loader's token. Once the loader is destroyed, or
  // Reset has put a new token in place, lock() gives null and the result is dropped with neither
  // callback run.
  std::weak_ptr<NonogramEventsLoader*> alive = alive_;
  RemoteAssetsManager::LoadAsset<NonogramEventsPack>(
      name, [alive, loaded = std::move(loaded), failed = std::move(failed)](NonogramEventsPackPtr pack) {
        auto self = alive.lock();
        if (!self) return;
        (*self)->eventsPack = pack;
        // By now eventsPack is already set, so a callback can read it; a failed load has set it to
        // null, replacing any earlier pack.
        if (pack) {
          if (loaded) loaded(pack);
        } else if (failed) {
          failed();
        }
      });
}

void NonogramEventsLoader::Reset() {
  eventsPack = nullptr;
  loadedEvents_.reset();
  waitForStore_ = {};
  alive_ = std::make_shared<NonogramEventsLoader*>(this);
}

// The reference points into the cached list: UpdateLoadedEvents changes what it shows and Reset
// ends it. Copy the list first if the previous ids are needed after an update.
const std::vector<int32_t>& NonogramEventsLoader::loadedEventsIds() {
  if (!loadedEvents_) loadedEvents_ = GetLoadedEvents();
  return *loadedEvents_;
}

std::vector<int32_t> NonogramEventsLoader::GetLoadedEvents() {
  const std::string text = engine::KeyValueStore::Current().GetString(PREFS_LOADED_NONOGRAM_EVENTS, "");
  if (text.empty()) return {};
  // With exceptions off, bad text gives a discarded value, which is not an object and so falls
  // into the damaged case below.
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  std::vector<int32_t> ids;
  const auto it = json.is_object() ? json.find("eventsId") : json.end();
  if (it == json.end() || !it->is_array()) {
    engine::Log::Error("events: the stored list of loaded events is damaged; it reads as empty");
    return {};
  }
  // Entries that are not integers or do not fit 32 bits are skipped one by one: [3,"x",5000000000]
  // reads as 3 alone.
  for (const auto& v : *it)
    if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
      ids.push_back(static_cast<int32_t>(v.get<int64_t>()));
  return ids;
}

// Replaces the remembered list rather than adding to it: events 4 and 7 are stored as
// {"eventsId":[4,7]}, whatever was there before.
void NonogramEventsLoader::UpdateLoadedEvents(const std::vector<NonogramEventPtr>& events) {
  std::vector<int32_t> ids;
  for (const auto& e : events)
    if (e) ids.push_back(e->eventId);
  nlohmann::ordered_json record;
  record["eventsId"] = ids;
  engine::KeyValueStore::Current().SetString(PREFS_LOADED_NONOGRAM_EVENTS, record.dump());
  loadedEvents_ = std::move(ids);
}
