#pragma once
// Forwards every analytics event to the analytics services: the local
// analytics log (AnalyticsLog, one JSON line per event in the data folder),
// the social SDK (local on this platform: nothing to send), the cloud
// platform's analytics (the collector, AnalyticsUploader) and the attribution
// service. It also reports the time spent in the current scene when the game
// is paused, and once per start the retention event "D" + day bucket.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "helpers/game_clock.h"
#include "services/analytics_parameters.h"

class AnalyticsManager {
 public:
  using Parameters = AnalyticsParameters;

  // Whether events go to the social SDK and to the cloud platform.
  static inline bool SendToSocial = true;
  static inline bool SendToCloud = true;
  // Whether the cloud platform has started; the start-up sets it. Unset: not yet.
  static inline std::function<bool()> cloudReady;

  // Day buckets of the retention event.
  static constexpr std::array<int, 22> RententionSteps = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                          15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};

  static void SendEvent(std::string_view eventKey, const Parameters& parameters = {});
  // "session_time" with "Time": whole seconds since the current scene loaded.
  static void LogSessionTime();
  // Start-up: first start stored, the retention event when its bucket
  // changed, the latest start stored.
  static void SendRetentionEvent();
  static void CalcualteRetention(bool& shouldSend, std::string& eventName);
  static int CalculateRetentionDay(const LocalDateTime& toDate);
  // Days with fraction from `from` to `to` (local times, minute resolution).
  static double DaysBetween(const LocalDateTime& from, const LocalDateTime& to);

  // Remembers when each scene was loaded (start-up, once).
  static void TrackSceneLoads();
};
