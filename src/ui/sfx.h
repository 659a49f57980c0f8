#pragma once
// Sound effects by id. The sound list that maps ids to clips and settings is
// wired in here; until then a play of an id is accepted and stays silent.
#include <string_view>

#include "engine/component.h"

class SFX : public engine::Component {
 public:
  static void Play(std::string_view id);
  // Board input sounds rise in pitch while the player keeps tapping.
  static void PlayIncreasingPitch(std::string_view id);
};
