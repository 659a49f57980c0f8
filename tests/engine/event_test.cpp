#include "engine/event.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Event;
using engine::EventToken;

TEST(Event, HandlersMayRemoveThemselvesAndAddOthersDuringARaise) {
  Event<int> event;
  std::vector<std::string> calls;
  EventToken self = 0;
  self = event.Add([&](int v) {
    calls.push_back("once " + std::to_string(v));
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
  event.Remove(t);
  event.Remove(12345);
  event.Raise();
  EXPECT_EQ(n, 0);
}
