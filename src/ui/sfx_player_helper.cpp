/*
 * Hands a sound id straight to SFX and keeps no state.
 */
#include "ui/sfx_player_helper.h"

#include "ui/sfx.h"

void SFXPlayerHelper::Play(std::string_view sfxName) { SFX::Play(sfxName); }
