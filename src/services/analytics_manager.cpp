#include "services/analytics_manager.h"

#include "services/analytics_log.h"

void AnalyticsManager::SendEvent(std::string_view eventKey, const Parameters& parameters) {
  // Every event is kept locally, whatever the outside services make of it.
  AnalyticsLog::Write(eventKey, parameters);
}
