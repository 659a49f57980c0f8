#pragma once
// Sends its event each time it is enabled: screens report being opened by
// carrying one of these.
#include "engine/component.h"
#include "services/analytics_events.h"

class AnalyticsEventObject : public engine::Component {
 public:
  AnalyticsEvents::Event analyticsEvent = AnalyticsEvents::Event::GameStart;

 protected:
  void OnEnable() override { AnalyticsEvents::SendEvent(analyticsEvent); }
};
