#pragma once
// Plays sounds by id for UI events wired up while authoring.
#include <string_view>

#include "engine/component.h"

class SFXPlayerHelper : public engine::Component {
 public:
  void Play(std::string_view sfxName);
};
