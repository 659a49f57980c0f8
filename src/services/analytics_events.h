#pragma once
// The one entry point through which game code reports named events, and
// every event name the game sends.
#include <string>
#include <string_view>

#include "services/analytics_parameters.h"

class AnalyticsEvents {
 public:
  using Parameters = AnalyticsParameters;

  enum class Event {
    GameStart = 0,
    GameWin = 1,
    MainMenuOpen = 2,
    GameLose = 3,
    GameRestart = 4,
    PauseMenuOpen = 5,
    SettingsDialogOpen = 6,
    DailyLevelStart = 7,
    DailyLevelLose = 8,
    DailyLevelRestart = 9,
    DailyLevelComplete = 10,
    DailyMonthComplete = 11,
  };

  static constexpr std::string_view GAME_START = "game_start";
  static constexpr std::string_view GAME_WIN = "game_win";
  static constexpr std::string_view MAIN_MENU_OPEN = "main_menu_open";
  static constexpr std::string_view GAME_LOSE = "game_lose";
  static constexpr std::string_view GAME_RESTART = "game_restart";
  static constexpr std::string_view PAUSE_MENU_OPEN = "pause_menu_open";
  static constexpr std::string_view SETTINGS_DIALOG_OPEN = "settings_dialog_open";
  static constexpr std::string_view DAILY_LEVEL_START = "daily_level_start";
  static constexpr std::string_view DAILY_LEVEL_LOSE = "daily_level_lose";
  static constexpr std::string_view DAILY_LEVEL_RESTART = "daily_level_restart";
  static constexpr std::string_view DAILY_LEVEL_COMPLETE = "daily_level_complete";
  static constexpr std::string_view DAILY_MONTH_COMPLETE = "daily_month_complete";
  static constexpr std::string_view EVENT_LEVEL_START = "event_level_start";
  static constexpr std::string_view EVENT_LEVEL_LOSE = "event_level_lose";
  static constexpr std::string_view EVENT_LEVEL_RESTART = "event_level_restart";
  static constexpr std::string_view EVENT_LEVEL_COMPLETE = "event_level_complete";
  static constexpr std::string_view EVENT_COMPLETE = "event_complete";
  // The name of an Event value outside the table.
  static constexpr std::string_view NO_NAME_EVENT = "no_name_event";

  static void SendEvent(std::string_view eventKey, const Parameters& paramenters = {});
  static void SendEvent(Event eventKey, const Parameters& paramenters = {});
  static std::string_view GetEventKey(Event eventKey);

  // The event-specific name sent right after EVENT_COMPLETE:
  // "event_complete_(" + the event's name id with every blank as "_" + ")".
  static std::string EventCompleteKey(std::string_view eventName);
};
