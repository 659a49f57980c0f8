#pragma once
// Authoring of the scene "Intro", the game's first scene: the logo on paper,
// and the consent panel (built inactive; the intro shows it only when the
// question is to be asked). Kept light: its first frame is the game's.
namespace intro_scene {

constexpr const char* SCENE_NAME = "Intro";

void Register();
void Build();

}  // namespace intro_scene
