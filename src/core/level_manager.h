#pragma once
// Play state of the level being played. For now only the hint switch that
// the board reads; the rest of the level flow is added here later.
#include "engine/component.h"

class LevelManager : public engine::Component {
 public:
  // Written by the hint button, read by the board on every guess.
  static bool IsHintsEnabled() { return isHintsEnabled; }
  static void SetIsHintsEnabled(bool value) { isHintsEnabled = value; }

 private:
  inline static bool isHintsEnabled = false;
};
