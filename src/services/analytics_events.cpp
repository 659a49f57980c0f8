/*
 * Turns event values into names and forwards them with their parameters to the analytics manager.
 * The enum overload looks its name up in a table and then calls the text overload, so both take
 * the same path out.
 */
#include "services/analytics_events.h"

#include <array>

#include "services/analytics_manager.h"

namespace {
// Indexed by the Event value, so the order must match the enum: DailyLevelStart is 7 and finds the
// eighth entry.
constexpr std::array<std::string_view, 12> EVENT_KEYS = {
    AnalyticsEvents::GAME_START,           AnalyticsEvents::GAME_WIN,
    AnalyticsEvents::MAIN_MENU_OPEN,       AnalyticsEvents::GAME_LOSE,
    AnalyticsEvents::GAME_RESTART,         AnalyticsEvents::PAUSE_MENU_OPEN,
    AnalyticsEvents::SETTINGS_DIALOG_OPEN, AnalyticsEvents::DAILY_LEVEL_START,
    AnalyticsEvents::DAILY_LEVEL_LOSE,     AnalyticsEvents::DAILY_LEVEL_RESTART,
    AnalyticsEvents::DAILY_LEVEL_COMPLETE, AnalyticsEvents::DAILY_MONTH_COMPLETE,
};
}  // namespace

void AnalyticsEvents::SendEvent(std::string_view eventKey, const Parameters& paramenters) {
  AnalyticsManager::SendEvent(eventKey, paramenters);
}

void AnalyticsEvents::SendEvent(Event eventKey, const Parameters& paramenters) {
  SendEvent(GetEventKey(eventKey), paramenters);
}

std::string_view AnalyticsEvents::GetEventKey(Event eventKey) {
  const auto index = static_cast<int>(eventKey);
  // A cast value such as -1 or 12 gets the fallback name instead of reading outside the table.
  if (index < 0 || index >= static_cast<int>(EVENT_KEYS.size())) return NO_NAME_EVENT;
  return EVENT_KEYS[static_cast<size_t>(index)];
}

std::string AnalyticsEvents::EventCompleteKey(std::string_view eventName) {
  std::string name(eventName);
  for (char& c : name)
    if (c == ' ') c = '_';
  return std::string(EVENT_COMPLETE) + "_(" + name + ")";
}
