#pragma once
// Authoring of the scene "Intro", the game's first scene: the logo on paper,
// and the consent panel (built inactive; the intro shows it only when the
// question is to be asked). Kept light: its first frame is the game's.
#include "engine/sdl/sdl_platform.h"

namespace intro_scene {

constexpr const char* SCENE_NAME = "Intro";

// What the window shows at once, before any scene is built: the paper and the
// logo's mark where the intro draws them.
engine::SdlPlatform::FirstFrame FirstFrame();

void Register();
void Build();

}  // namespace intro_scene
