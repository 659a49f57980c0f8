/*
 * Checks what handlers may do to an Event while it is being raised, and how long subscriptions
 * hold on to their handlers. Handlers are added either with Add, which returns a token for Remove,
 * or with Subscribe, whose result removes the handler when it ends.
 */
#include "engine/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using engine::EventToken;

TEST(Event, HandlersMayRemoveThemselvesAndAddOthersDuringARaise) {
  Event<int> event;
  std::vector<std::string> calls;
  EventToken self = 0;
  // The lambda holds self by reference and reads it only during a raise, when Add has already
  // stored the real token.
  self = event.Add([&](int v) {
    calls.push_back("once " + std::to_string(v));
    // The handler goes on using its captures after this, so a removed handler has to stay alive
    // until its call returns.
    event.Remove(self);
    event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  event.Add([&](int v) { calls.push_back("always " + std::to_string(v)); });

  event.Raise(1);  // the handler added during the raise waits for the next one
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"once 1", "always 1", "always 2", "late 2"}));
}

TEST(Event, RemovingAnUnknownTokenIsHarmless) {
  Event<> event;
  int n = 0;
  auto t = event.Add([&] { ++n; });
  event.Remove(t);
  // The token is already used up here, and the next one was never handed out; neither call may
  // fail.
  event.Remove(t);
  event.Remove(12345);
  event.Raise();
  EXPECT_EQ(n, 0);
}

TEST(Event, AHandlerRemovedDuringARaiseIsNotCalledLaterInThatRaise) {
  // The first handler tears down the second's listener, as a screen closing
  // another one does; the second must not run on a dead listener.
  Event<> event;
  std::vector<std::string> calls;
  EventToken second = 0;
  event.Add([&] {
    calls.push_back("first");
    event.Remove(second);
  });
  second = event.Add([&] { calls.push_back("second"); });
  event.Raise();
  // The second raise shows that the removal lasts beyond the raise it happened in.
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Event, ClearDuringARaiseStopsTheRest) {
  Event<> event;
  int later = 0;
  event.Add([&] { event.Clear(); });
  event.Add([&] { ++later; });
  event.Raise();
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(event.Empty());
}

TEST(Event, ASubscriptionRemovesItsHandlerWhenItGoes) {
  Event<int> event;
  int calls = 0;
  {
    auto subscription = event.Subscribe([&](int) { ++calls; });
    event.Raise(1);
    EXPECT_TRUE(subscription.Active());
  }
  event.Raise(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(event.Empty());
}

TEST(Event, ASubscriptionMovedOnKeepsItsHandlerAndAnEndedOneIsInactive) {
  Event<> event;
  int calls = 0;
  Event<>::Subscription kept;
  {
    auto first = event.Subscribe([&] { ++calls; });
    // The handler now belongs to kept, so the end of first at the closing brace must not remove
    // it.
    kept = std::move(first);
  }
  event.Raise();
  EXPECT_EQ(calls, 1);
  kept.Reset();
  EXPECT_FALSE(kept.Active());
  event.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(Event, ASubscriptionMayOutliveItsEvent) {
  Event<>::Subscription subscription;
  {
    Event<> event;
    subscription = event.Subscribe([] {});
  }
  // The event went first; the subscription has to notice that, or Reset would reach into a dead
  // object.
  EXPECT_FALSE(subscription.Active());
  subscription.Reset();  // nothing left to remove from
}

TEST(Event, ASubscriptionEndedDuringARaiseIsNotCalled) {
  Event<> event;
  int calls = 0;
  // Declared ahead of first, whose handler ends it by reference.
  Event<>::Subscription second;
  auto first = event.Subscribe([&] { second.Reset(); });
  second = event.Subscribe([&] { ++calls; });
  event.Raise();
  EXPECT_EQ(calls, 0);
}
