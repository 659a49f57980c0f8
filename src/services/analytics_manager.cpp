/*
 * Passes events on to the local log and to the upload queue, and works out two events itself.
 * Session time is measured from the moment the scene-load handler last stored, so TrackSceneLoads
 * has to run before the load that is to be timed. The retention event compares the day bucket of
 * the present with that of the stored last start, which is why the new last start is stored only
 * after the comparison.
 */
#include "services/analytics_manager.h"

#include <chrono>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "services/analytics_log.h"
#include "services/analytics_uploader.h"
#include "services/attribution_service.h"
#include "services/local_saved.h"
#include "services/sdk_constants.h"

namespace {

// Stays 0 until a tracked scene load, so before that the session time counts from the engine
// clock's zero.
double& SceneLoadedAt() {
  static double at = 0;
  return at;
}

LocalDateTime Midnight(const LocalDateTime& t) {
  LocalDateTime out;
  out.date = t.date;
  return out;
}

}  // namespace

void AnalyticsManager::SendEvent(std::string_view eventKey, const Parameters& parameters) {
  // Every event is kept locally, whatever the outside services make of it.
  AnalyticsLog::Write(eventKey, parameters);
  // The social SDK is local on this platform and takes no app events.
  if (SendToCloud && cloudReady && cloudReady())
    AnalyticsUploader::Enqueue(AnalyticsUploader::ANALYTICS, eventKey, parameters);
  // Outside the cloud check: with the cloud ready, one event is handed to the uploader twice, once
  // under each service name.
  AttributionService::SendEvent(eventKey, parameters);
}

void AnalyticsManager::LogSessionTime() {
  const double seconds = engine::Time::unscaledTimeAsDouble() - SceneLoadedAt();
  const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
  SendEvent(SDKConstants::Analytics::Events::SESSION_TIME,
            {{std::string(SDKConstants::Analytics::Parameters::TIME), std::to_string(whole)}});
}

void AnalyticsManager::TrackSceneLoads() {
  static bool tracking = false;
  // A second subscription would only repeat the same store, so later calls do nothing.
  if (tracking) return;
  tracking = true;
  engine::SceneManager::onSceneLoaded().Add(
      [](const std::string&) { SceneLoadedAt() = engine::Time::unscaledTimeAsDouble(); });
}

double AnalyticsManager::DaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
  using namespace std::chrono;
  const auto days = (sys_days{to.date} - sys_days{from.date}).count();
  // May be negative: from 18:00 on the 1st to 06:00 on the 3rd gives 2 days and -720 minutes, so
  // 1.5.
  const int minutes = (to.hour * 60 + to.minute) - (from.hour * 60 + from.minute);
  return static_cast<double>(days) + minutes / (24.0 * 60.0);
}

int AnalyticsManager::CalculateRetentionDay(const LocalDateTime& toDate) {
  const double d = DaysBetween(LocalSaved::FirstOpen(), toDate);
  int result = 0;
  // The result is the step before the last one passed: 17.5 days passes 15, so the result is 10.
  // Beyond 100 days it stays at 90.
  for (size_t k = 0; k < RententionSteps.size(); ++k)
    if (d > RententionSteps[k]) result = k == 0 ? 0 : RententionSteps[k - 1];
  return result;
}

void AnalyticsManager::CalcualteRetention(bool& shouldSend, std::string& eventName) {
  const int now = CalculateRetentionDay(GameClock::Now());
  const int last = CalculateRetentionDay(LocalSaved::LastOpen());
  shouldSend = now != last;
  eventName = shouldSend ? SDKConstants::Analytics::Events::Retension(now) : std::string();
}

void AnalyticsManager::SendRetentionEvent() {
  const LocalDateTime today = Midnight(GameClock::Now());
  // A first start, or a stored first start that no longer reads: today.
  if (!LocalSaved::HasReadableFirstOpen()) LocalSaved::SetFirstOpen(today);
  bool shouldSend = false;
  std::string name;
  CalcualteRetention(shouldSend, name);
  if (shouldSend) {
    // The attribution service's alone; the local log keeps it too.
    AnalyticsLog::Write(name, {});
    AttributionService::SendEvent(name);
  }
  LocalSaved::SetLastOpen(today);
}
