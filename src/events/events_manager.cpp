/*
 * Starts the load of the events pack and hands its active and expired events to the subscribed
 * consumers. OnLoadPack announces the active events first, then compares them with the ids
 * remembered by the loader to find the expired ones, and announces those. The lists, the consumers
 * and the load flag are static, so they outlive a single manager. Whoever subscribes after the
 * pack is ready gets the stored lists at once.
 */
#include "events/events_manager.h"

#include <algorithm>
#include <memory>

#include "core/level_manager.h"
#include "engine/node.h"
#include "events/nonogram_events_consumer.h"
#include "events/nonogram_events_state.h"
#include "galleries/level_images_reference.h"
#include "galleries/main_menu_ui.h"
#include "galleries/remote_assets_manager.h"
#include "helpers/game_debug.h"

// Created on first use, so static callers can reach the loader before any manager exists.
NonogramEventsLoader& EventsManager::eventsLoader() {
  static NonogramEventsLoader loader;
  return loader;
}

void EventsManager::Awake() {
  // The first manager stays. An extra one leaves instance alone, so its own Start and OnDestroy,
  // which compare against instance, do nothing.
  if (instance && instance.Get() != this) {
    GameDebug::LogWarning("Multiple events managers in the scene; the new one is removed", this);
    Destroy(this);
    return;
  }
  instance = this;
  engine::Node::DontDestroyOnLoad(node());
}

void EventsManager::Start() {
  // loadStarted_ is static: a manager that takes over after the first has gone does not load
  // again.
  if (instance.Get() != this || loadStarted_) return;
  loadStarted_ = true;
  RemoteAssetsManager::Init();
  eventsLoader().LoadEventsPackAsync(eventsPackAddressableName, &EventsManager::OnLoadPack,
                                     &EventsManager::OnFailedToLoadPack, /*waitForStore=*/true);
}

void EventsManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void EventsManager::SubscribeEventConsumer(INonogramEventsConsumer* consumer) {
  if (!consumer) return;
  if (!eventConsumers_) eventConsumers_.emplace();
  // A consumer is listed once however often it subscribes, though each call after the load hands
  // it the lists again.
  if (std::find(eventConsumers_->begin(), eventConsumers_->end(), consumer) == eventConsumers_->end())
    eventConsumers_->push_back(consumer);
  if (!IsEventsPackReady()) return;
  // Either list may still be unset, as OnLoadPack fills the active one before the expired one.
  if (activeEvents_) consumer->OnLoadAvailableEvents(*activeEvents_);
  if (expiredEvents_) consumer->OnEventExpired(*expiredEvents_);
}

void EventsManager::UnsubscribeEventConsumer(INonogramEventsConsumer* consumer) {
  if (!eventConsumers_) return;
  eventConsumers_->erase(std::remove(eventConsumers_->begin(), eventConsumers_->end(), consumer),
                         eventConsumers_->end());
}

// With remembered ids 1, 2, 3 and active events 2 and 4, the result is 1, 3. Null events match no
// id.
std::vector<int32_t> EventsManager::GetExpiredEvents(const std::vector<int32_t>& previousLoadedEvents,
                                                     const std::vector<NonogramEventPtr>& active) {
  std::vector<int32_t> out;
  for (int32_t id : previousLoadedEvents)
    if (std::none_of(active.begin(), active.end(), [id](const NonogramEventPtr& e) { return e && e->eventId == id; }))
      out.push_back(id);
  return out;
}

void EventsManager::OnLoadPack(const NonogramEventsPackPtr& eventsPack) {
  if (!eventsPack) return OnFailedToLoadPack();
  GameDebug::Log("Events Pack loaded: " + std::to_string(eventsPack->events.size()));
  activeEvents_ = eventsPack->GetActiveEvents();
  GameDebug::Log("activeEvents.Length; " + std::to_string(activeEvents_->size()));
  // A consumer may unsubscribe while it is told: tell a copy of the list.
  if (eventConsumers_) {
    const auto consumers = *eventConsumers_;
    // The check against the live list skips a consumer that an earlier one caused to unsubscribe;
    // its pointer may no longer be valid.
    for (auto* c : consumers)
      if (c && std::find(eventConsumers_->begin(), eventConsumers_->end(), c) != eventConsumers_->end())
        c->OnLoadAvailableEvents(*activeEvents_);
  }
  // Copied before UpdateLoadedEvents receives the new list, because the comparison needs the ids
  // from before this load.
  const std::vector<int32_t> remembered = eventsLoader().loadedEventsIds();
  expiredEvents_ = eventsPack->GetEventsById(GetExpiredEvents(remembered, *activeEvents_));
  eventsLoader().UpdateLoadedEvents(*activeEvents_);
  if (eventConsumers_) {
    // Copied afresh, since the first round may have changed who is subscribed.
    const auto consumers = *eventConsumers_;
    for (auto* c : consumers)
      if (c && std::find(eventConsumers_->begin(), eventConsumers_->end(), c) != eventConsumers_->end())
        c->OnEventExpired(*expiredEvents_);
  }
}

void EventsManager::OnFailedToLoadPack() { GameDebug::LogError("events: Failed to load events pack"); }

void EventsManager::PlayEventNextLevel(const NonogramEventPtr& evt) {
  if (!evt) return;
  playingEvent_ = evt;
  // The stage is looked up for the level after the last one played, so a finished stage leads on
  // to the next. The index then counts within that stage: a last played level of -1 there gives 0,
  // and 2 gives 3.
  const int stage = NonogramEventsState::GetLevelStage(*evt, NonogramEventsState::GetLastPlayedLevel(*evt) + 1);
  const int index = NonogramEventsState::GetLastPlayedLevelOfStage(*evt, stage) + 1;
  GameDebug::Log("Stage: " + std::to_string(stage) + ", level: " + std::to_string(index));
  // The stage must be proved in range before it is used to fetch the levels that bound the index.
  if (stage < 0 || static_cast<size_t>(stage) >= evt->eventStages.size() || index < 0 ||
      static_cast<size_t>(index) >= evt->eventStages[static_cast<size_t>(stage)].levels.size()) {
    // A concluded event has no next level; it is never offered, but a stale screen could ask.
    GameDebug::LogError("The event " + std::to_string(evt->eventId) + " has no next level to play");
    return;
  }
  const NonogramEvent::Level& level = evt->eventStages[static_cast<size_t>(stage)].levels[static_cast<size_t>(index)];
  auto reference = std::make_shared<LevelImagesReference>();
  // Event 7, stage 0, index 3 gives Event_7_0_3, so each level of each event has its own name.
  reference->name = "Event_" + std::to_string(evt->eventId) + "_" + std::to_string(stage) + "_" + std::to_string(index);
  reference->lowRes = level.level;
  reference->highRes = level.highRes;
  LevelManager::StartGame(GameMode::Event, reference, PortraitSection::All);
  MainMenuUI::SetVisible(false);
}

// Also empties the consumer list, so consumers that are still alive must subscribe again to be
// told anything. instance is left as it is.
void EventsManager::Reset() {
  playingEvent_ = nullptr;
  activeEvents_.reset();
  expiredEvents_.reset();
  eventConsumers_.reset();
  loadStarted_ = false;
  eventsLoader().Reset();
}

// A subclass with its own Awake or OnDestroy must call these, or it is never told of events, or
// stays listed after it is gone.
void NonogramEventsConsumer::Awake() { EventsManager::SubscribeEventConsumer(this); }
void NonogramEventsConsumer::OnDestroy() { EventsManager::UnsubscribeEventConsumer(this); }
