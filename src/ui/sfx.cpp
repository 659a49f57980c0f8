#include "ui/sfx.h"

void SFX::Play(std::string_view /*id*/) {}

void SFX::PlayIncreasingPitch(std::string_view /*id*/) {}
