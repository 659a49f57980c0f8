#pragma once
// The one controller of the seasonal events: loads the pack once per process
// (after the remote store is ready), works out the active and the expired
// events, hands both lists to every consumer (also to those that come later)
// and starts the next level of an event.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "events/nonogram_event.h"
#include "events/nonogram_events_loader.h"
#include "events/nonogram_events_pack.h"

class INonogramEventsConsumer;

class EventsManager : public engine::Component {
 public:
  inline static engine::Ref<EventsManager> instance;
  std::string eventsPackAddressableName = "NonogramEventsPack";

  static void SubscribeEventConsumer(INonogramEventsConsumer* consumer);
  static void UnsubscribeEventConsumer(INonogramEventsConsumer* consumer);
  static void PlayEventNextLevel(const NonogramEventPtr& evt);

  // The event whose level is being played or was played last; never cleared.
  static const NonogramEventPtr& playingEvent() { return playingEvent_; }
  static void SetPlayingEvent(NonogramEventPtr evt) { playingEvent_ = std::move(evt); }
  // Unset until the pack has loaded.
  static const std::optional<std::vector<NonogramEventPtr>>& activeEvents() { return activeEvents_; }
  static void SetActiveEvents(std::optional<std::vector<NonogramEventPtr>> v) { activeEvents_ = std::move(v); }
  static const std::optional<std::vector<NonogramEventPtr>>& expiredEvents() { return expiredEvents_; }
  static void SetExpiredEvents(std::optional<std::vector<NonogramEventPtr>> v) { expiredEvents_ = std::move(v); }

  static bool IsEventsPackReady() { return eventsLoader().eventsPack != nullptr; }
  static NonogramEventsLoader& eventsLoader();

  static void OnLoadPack(const NonogramEventsPackPtr& eventsPack);
  static void OnFailedToLoadPack();
  // The ids of `previousLoadedEvents`, in their order, that no active event has.
  static std::vector<int32_t> GetExpiredEvents(const std::vector<int32_t>& previousLoadedEvents,
                                               const std::vector<NonogramEventPtr>& activeEvents);

  // Tests: a fresh process.
  static void Reset();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  inline static NonogramEventPtr playingEvent_;
  inline static std::optional<std::vector<NonogramEventPtr>> activeEvents_;
  inline static std::optional<std::vector<NonogramEventPtr>> expiredEvents_;
  inline static std::optional<std::vector<INonogramEventsConsumer*>> eventConsumers_;
  inline static bool loadStarted_ = false;
};
