#pragma once
// Forwards every analytics event to the analytics services. For now that is
// the local analytics log (AnalyticsLog): one JSON line per event in the data
// folder. The social SDK, the cloud platform and the attribution service join
// here as they are added, in that order, each behind its own switch.
#include <array>
#include <string_view>

#include "services/analytics_events.h"

class AnalyticsManager {
 public:
  using Parameters = AnalyticsEvents::Parameters;

  // Whether events go to the social SDK and to the cloud platform.
  static inline bool SendToSocial = true;
  static inline bool SendToCloud = true;

  // Day buckets of the retention event.
  static constexpr std::array<int, 22> RententionSteps = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                          15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};

  static void SendEvent(std::string_view eventKey, const Parameters& parameters = {});
};
