#pragma once
// Loads the events pack through the remote store, and remembers between runs
// which events were active at the last load (so that one that has stopped
// being active can be shown as expired once).
//
// Where the pack comes from, in order: the file host (checked whole, then
// kept in the cache), the cached copy, the copy shipped in assets/. Each
// step that fails gives one log line and the next one is tried.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/event_keys.h"
#include "events/nonogram_events_pack.h"
#include "galleries/remote_assets_manager.h"

template <>
struct RemoteAssetLoader<NonogramEventsPack> {
  // Worker thread.
  static NonogramEventsPackPtr Load(const RemoteStoreSettings& settings, const std::string& key);
};

class NonogramEventsLoader {
 public:
  static constexpr std::string_view PREFS_LOADED_NONOGRAM_EVENTS =
      NonogramEventsLoaderKeys::PREFS_LOADED_NONOGRAM_EVENTS;

  // The stored record of the remembered ids: {"eventsId":[...]}.
  struct LoadedEventsSerializationContainer {
    std::vector<int32_t> eventsId;
  };

  NonogramEventsLoader() = default;
  NonogramEventsLoader(const NonogramEventsLoader&) = delete;
  NonogramEventsLoader& operator=(const NonogramEventsLoader&) = delete;

  NonogramEventsPackPtr eventsPack;

  // Tests: no pack, no cached list, and a load still under way is forgotten.
  void Reset();

  // Returns at once; a callback runs on the main thread when the load ends
  // (loaded with the pack, failed without one). With `waitForStore` the load
  // starts only once the remote store is ready.
  void LoadEventsPackAsync(const std::string& eventsPackAddressableName,
                           std::function<void(NonogramEventsPackPtr)> loadedCallback,
                           std::function<void()> failedCallback, bool waitForStore);

  // Read from storage on first use, then from the cache.
  const std::vector<int32_t>& loadedEventsIds();
  // The stored list; an absent or damaged record (logged) is an empty list.
  static std::vector<int32_t> GetLoadedEvents();
  void UpdateLoadedEvents(const std::vector<NonogramEventPtr>& events);

 private:
  void Load(const std::string& name, std::function<void(NonogramEventsPackPtr)> loaded,
            std::function<void()> failed);
  std::optional<std::vector<int32_t>> loadedEvents_;
  engine::Event<>::Subscription waitForStore_;
  // Tells a delivered result whether this loader still exists.
  std::shared_ptr<NonogramEventsLoader*> alive_ = std::make_shared<NonogramEventsLoader*>(this);
};
