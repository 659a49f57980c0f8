#pragma once
// The player's progress in every event: stateless operations over two stored
// integers per event, "started-{id}" and "curlevel-{id}" (the global index of
// the last completed level; absent means -1). Levels are played strictly in
// order, counted across the stages.
#include "events/nonogram_event.h"

class NonogramEventsState {
 public:
  NonogramEventsState() = delete;

  static void SetEventStarted(const NonogramEvent& evt);
  static bool IsEventStarted(const NonogramEvent& evt);
  static int GetLastPlayedLevel(const NonogramEvent& evt);
  static void SetCurrentLevel(const NonogramEvent& evt, int level);
  // The last completed level plus one.
  static void CompleteLevel(const NonogramEvent& evt);
  static int GetTotalLevelsCount(const NonogramEvent& evt);
  // The stage holding global level `level`; the last stage past the end, -1 without stages.
  static int GetLevelStage(const NonogramEvent& evt, int level);
  // Inside `stage`: -1 when none of its levels is done, its count - 1 when all are.
  static int GetLastPlayedLevelOfStage(const NonogramEvent& evt, int stage);
  static bool IsLastLevelOfStage(const NonogramEvent& evt);
  static bool IsLastLevel(const NonogramEvent& evt);
  static bool IsEventConcluded(const NonogramEvent& evt) { return IsLastLevel(evt); }
  // Stage 0 pays the easy reward, 1 the medium one, any other the hard one.
  static int GetRewardCoins(int eventStage);
  static int GetRewardHints(int eventStage);
};
