#pragma once
// Each test starts with an empty in-memory store and no loaded records.
#include <gtest/gtest.h>

#include "economy/game_settings.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "progress/level_history.h"
#include "services/remote_config_manager.h"
#include "services/sdk_initializer.h"

class FreshStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static void Clear() {
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::CreateInMemory());
    GameSettings::ResetInstance();
    // Keep the engine's real master volume out of unrelated tests.
    GameSettings::SetMasterVolumeHook([](float) {});
    LevelHistory::Unload();
    SDKInitializer::Reset();  // a client started afresh is started by a fresh start-up
    RemoteConfigManager::Reset();
  }

  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Current(); }
};

// Removes an event handler when the test ends.
template <typename EventT>
class HandlerGuard {
 public:
  template <typename F>
  HandlerGuard(EventT& event, F&& handler) : event_(event), token_(event.Add(std::forward<F>(handler))) {}
  ~HandlerGuard() { event_.Remove(token_); }
  HandlerGuard(const HandlerGuard&) = delete;
  HandlerGuard& operator=(const HandlerGuard&) = delete;

 private:
  EventT& event_;
  engine::EventToken token_;
};
template <typename EventT, typename F>
HandlerGuard(EventT&, F&&) -> HandlerGuard<EventT>;
