// The controller's lists: active and expired events after a load, the
// remembered ids, and consumers that come before or after the load.
#include <gtest/gtest.h>

#include "economy/fresh_store.h"
#include "engine/log.h"
#include "event_test_support.h"
#include "events/events_manager.h"
#include "events/nonogram_events_consumer.h"
#include "events/nonogram_events_state.h"

namespace {

using namespace std::chrono;

// Feeds hand-built packs to EventsManager and records what its consumers are told. Recorder adds
// one inner list of ids per call, so {{}} means one call with no events, while an empty outer list
// means no call at all. A load sorts the pack's events into active and expired, using today's date
// and the ids remembered in the store, tells the subscribers and then remembers today's active
// ids. Recorders are local objects subscribed by address, so each test unsubscribes them before
// they go out of scope.
struct Recorder : INonogramEventsConsumer {
  std::vector<std::vector<int>> active, expired;
  static std::vector<int> Ids(const std::vector<NonogramEventPtr>& events) {
    std::vector<int> ids;
    for (const auto& e : events) ids.push_back(e->eventId);
    return ids;
  }
  void OnLoadAvailableEvents(const std::vector<NonogramEventPtr>& events) override { active.push_back(Ids(events)); }
  void OnEventExpired(const std::vector<NonogramEventPtr>& events) override { expired.push_back(Ids(events)); }
};

class EventsManagerTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    EventsManager::Reset();
    // The date is pinned because Pack gives its active events the whole of December 2026; on
    // another day the expected lists would differ.
    GameClock::SetFixedDate(2026y / December / 24d);
  }
  void TearDown() override {
    EventsManager::Reset();
    GameClock::Reset();
    FreshStoreTest::TearDown();
  }
  // Events 3, 5 and 9 (and optionally only some of them); `activeIds` are active today.
  static NonogramEventsPackPtr Pack(std::initializer_list<int> ids, std::initializer_list<int> activeIds) {
    // An event outside `activeIds` runs only through January 2026, so it is over on the fixed
    // date. The order of `ids` becomes the order of the pack.
    auto pack = std::make_shared<NonogramEventsPack>();
    for (int id : ids) {
      const bool active = std::find(activeIds.begin(), activeIds.end(), id) != activeIds.end();
      pack->events.push_back(active ? event_test::MakeDatedEvent(id, Date(1, 12, 2026), Date(31, 12, 2026))
                                    : event_test::MakeDatedEvent(id, Date(1, 1, 2026), Date(31, 1, 2026)));
    }
    return pack;
  }
  static void Load(const NonogramEventsPackPtr& pack) {
    // Replaces the real loading: the loader gets the pack first, then the load handler runs
    // directly, so tests can check the consumers right after this call.
    EventsManager::eventsLoader().eventsPack = pack;
    EventsManager::OnLoadPack(pack);
  }
};

TEST_F(EventsManagerTest, ExpiredIdsAreRememberedOnesNoLongerActive) {
  std::vector<NonogramEventPtr> active = {event_test::MakeEvent(5), event_test::MakeEvent(9)};
  // The result keeps the order of the remembered ids. 9 is still active and drops out, and 5 is
  // active but was not remembered, so it does not matter.
  EXPECT_EQ(EventsManager::GetExpiredEvents({3, 9, 7}, active), (std::vector<int32_t>{3, 7}));
  EXPECT_TRUE(EventsManager::GetExpiredEvents({}, active).empty());
}

TEST_F(EventsManagerTest, LoadReportsExpiredOnceAndRemembersToday) {
  // Yesterday's list holds 3 and 9. Today 5 and 9 are active, so 3 is reported as expired, 5 is
  // new, and the stored list becomes 5 and 9.
  Store().SetString("loaded-nonogram-events", R"({"eventsId":[3,9]})");
  Recorder early;
  EventsManager::SubscribeEventConsumer(&early);
  // Subscribing before a load delivers nothing yet; the lists arrive with the load.
  EXPECT_TRUE(early.active.empty());
  Load(Pack({3, 5, 9}, {5, 9}));
  EXPECT_EQ(early.active, (std::vector<std::vector<int>>{{5, 9}}));
  EXPECT_EQ(early.expired, (std::vector<std::vector<int>>{{3}}));
  EXPECT_EQ(Store().GetString("loaded-nonogram-events"), R"({"eventsId":[5,9]})");

  // A consumer that comes later gets both lists at once.
  Recorder late;
  EventsManager::SubscribeEventConsumer(&late);
  EXPECT_EQ(late.active, early.active);
  EXPECT_EQ(late.expired, early.expired);
  EventsManager::UnsubscribeEventConsumer(&early);
  EventsManager::UnsubscribeEventConsumer(&late);

  // The next run on the same day: nothing has expired.
  EventsManager::Reset();
  // Reset clears the manager but not the store, so this run starts from the remembered 5 and 9.
  // Event 3 is still in the pack and out of date, but no longer remembered, so it is not reported
  // again.
  Recorder next;
  EventsManager::SubscribeEventConsumer(&next);
  Load(Pack({3, 5, 9}, {5, 9}));
  EXPECT_EQ(next.expired, (std::vector<std::vector<int>>{{}}));
  EventsManager::UnsubscribeEventConsumer(&next);
}

TEST_F(EventsManagerTest, ExpiredEventsGoneFromThePackAreDropped) {
  Store().SetString("loaded-nonogram-events", R"({"eventsId":[3,5]})");
  Recorder r;
  EventsManager::SubscribeEventConsumer(&r);
  // Id 3 is remembered but the pack has no event for it, so there is nothing to show an icon for.
  // The consumer still gets its call, with an empty list.
  Load(Pack({5, 8}, {5, 8}));
  EXPECT_EQ(r.expired, (std::vector<std::vector<int>>{{}}));
  EventsManager::UnsubscribeEventConsumer(&r);
}

TEST_F(EventsManagerTest, DamagedOrAbsentRememberedListReadsEmpty) {
  EXPECT_TRUE(NonogramEventsLoader::GetLoadedEvents().empty());
  // Three kinds of damage: text that is not JSON, an array in place of the object, and a string in
  // place of the id list. An absent entry, checked above, reads as empty as well.
  for (const char* text : {"not json", "[1,2]", R"({"eventsId":"3"})"}) {
    Store().SetString("loaded-nonogram-events", text);
    engine::Log::Capture capture;
    EXPECT_TRUE(NonogramEventsLoader::GetLoadedEvents().empty()) << text;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "damaged")) << text;
  }
}

TEST_F(EventsManagerTest, FailedLoadTellsNobody) {
  Recorder r;
  EventsManager::SubscribeEventConsumer(&r);
  engine::Log::Capture capture;
  EventsManager::OnFailedToLoadPack();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "events: Failed to load events pack"));
  // After a successful load a late subscriber gets the lists at once; after a failed one it gets
  // no call.
  Recorder late;
  EventsManager::SubscribeEventConsumer(&late);
  EXPECT_TRUE(r.active.empty() && late.active.empty() && late.expired.empty());
  EventsManager::UnsubscribeEventConsumer(&r);
  EventsManager::UnsubscribeEventConsumer(&late);
}

TEST_F(EventsManagerTest, NextLevelCountsAcrossStages) {
  auto evt = event_test::MakeEvent(4, {4, 9});
  // Index 4 is the first level of the second stage, so the next one is index 5. Taking off the 4
  // levels of stage 0 leaves level 1 of stage 1, both counted from 0.
  NonogramEventsState::SetCurrentLevel(*evt, 4);  // five levels done
  engine::Log::Capture capture;
  EventsManager::PlayEventNextLevel(evt);
  EXPECT_TRUE(capture.Contains("Stage: 1, level: 1"));
  EXPECT_EQ(EventsManager::playingEvent(), evt);
}

}  // namespace
