/*
 * Reads and writes an event's progress and derives everything else from it. One stored number, the
 * global index of the last completed level, is turned into a stage and a place inside that stage
 * by adding up stage sizes in order. Changing the size or order of an event's stages therefore
 * changes what a stored index means.
 */
#include "events/nonogram_events_state.h"

#include <algorithm>
#include <string>

#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "engine/key_value_store.h"
#include "events/event_keys.h"
#include "helpers/game_debug.h"

namespace {
std::string StartedKey(const NonogramEvent& evt) {
  return Prefs::FormatKey(NonogramEventsStateKeys::PREFS_STARTED_EVENT, {evt.eventId});
}
std::string LevelKey(const NonogramEvent& evt) {
  return Prefs::FormatKey(NonogramEventsStateKeys::PREFS_EVENT_CURRENT_LEVEL_STAGE, {evt.eventId});
}
// A stage out of range counts as empty, so the -1 that GetLevelStage gives for an event without
// stages can be passed in.
int StageSize(const NonogramEvent& evt, int stage) {
  if (stage < 0 || static_cast<size_t>(stage) >= evt.eventStages.size()) return 0;
  return static_cast<int>(evt.eventStages[static_cast<size_t>(stage)].levels.size());
}
}  // namespace

void NonogramEventsState::SetEventStarted(const NonogramEvent& evt) {
  engine::KeyValueStore::Current().SetInt(StartedKey(evt), 1);
}

bool NonogramEventsState::IsEventStarted(const NonogramEvent& evt) {
  auto& store = engine::KeyValueStore::Current();
  const std::string key = StartedKey(evt);
  // The default of 1 would make an absent key look started, so HasKey has to be asked as well.
  return store.HasKey(key) && store.GetInt(key, 1) == 1;
}

int NonogramEventsState::GetLastPlayedLevel(const NonogramEvent& evt) {
  return engine::KeyValueStore::Current().GetInt(LevelKey(evt), -1);
}

void NonogramEventsState::SetCurrentLevel(const NonogramEvent& evt, int level) {
  engine::KeyValueStore::Current().SetInt(LevelKey(evt), level);
}

// Moves progress on by one at each call, so it must run once per solved level. From the absent
// value -1 the first call stores 0.
void NonogramEventsState::CompleteLevel(const NonogramEvent& evt) {
  SetCurrentLevel(evt, GetLastPlayedLevel(evt) + 1);
}

int NonogramEventsState::GetTotalLevelsCount(const NonogramEvent& evt) {
  int total = 0;
  for (const auto& stage : evt.eventStages) total += static_cast<int>(stage.levels.size());
  return total;
}

// With stages of 3 and 4 levels, level 2 is in stage 0 (3 > 2) and level 3 in stage 1 (7 > 3).
// Level 7 is past the end and also gives stage 1.
int NonogramEventsState::GetLevelStage(const NonogramEvent& evt, int level) {
  int sum = 0;
  for (size_t s = 0; s < evt.eventStages.size(); ++s) {
    sum += static_cast<int>(evt.eventStages[s].levels.size());
    if (sum > level) return static_cast<int>(s);
  }
  return static_cast<int>(evt.eventStages.size()) - 1;
}

int NonogramEventsState::GetLastPlayedLevelOfStage(const NonogramEvent& evt, int stage) {
  int last = GetLastPlayedLevel(evt);
  for (int s = 0; s < stage; ++s) last -= StageSize(evt, s);
  // With stages of 3 and 4 levels and last level 4, stage 0 gives 2 (4 cut to its top) and stage 1
  // gives 4 - 3 = 1. With last level 1, stage 1 gets -2, raised to -1. An empty stage leaves only
  // -1.
  const int result = std::clamp(last, -1, std::max(-1, StageSize(evt, stage) - 1));
  GameDebug::Log("LastPlayedLevelOfStage " + std::to_string(stage) + " is " + std::to_string(result));
  return result;
}

// Asks about the last completed level, not the next one: with stages of 3 and 4 levels it holds at
// index 2 and at index 6.
bool NonogramEventsState::IsLastLevelOfStage(const NonogramEvent& evt) {
  const int stage = GetLevelStage(evt, GetLastPlayedLevel(evt));
  return StageSize(evt, stage) == GetLastPlayedLevelOfStage(evt, stage) + 1;
}

// An event without levels counts as finished from the start, since 0 equals -1 + 1.
bool NonogramEventsState::IsLastLevel(const NonogramEvent& evt) {
  return GetTotalLevelsCount(evt) == GetLastPlayedLevel(evt) + 1;
}

int NonogramEventsState::GetRewardCoins(int eventStage) {
  switch (eventStage) {
    case 0: return GameSettings::EventsRewardsEasyCoins();
    case 1: return GameSettings::EventsRewardsMedCoins();
    default: return GameSettings::EventsRewardsHardCoins();
  }
}

int NonogramEventsState::GetRewardHints(int eventStage) {
  switch (eventStage) {
    case 0: return GameSettings::EventsRewardsEasyHints();
    case 1: return GameSettings::EventsRewardsMedHints();
    default: return GameSettings::EventsRewardsHardHints();
  }
}
