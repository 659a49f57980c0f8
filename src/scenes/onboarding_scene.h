#pragma once
// Authoring of the scene "Onboarding", the tutorial of the first start: a
// welcome card with Start, then "How to play" with the stage bar, the card
// of the stage's instruction, the 5 × 5 board with each stage's highlight,
// veil and pointing hand, and the mode switch; Skip at the top right. The
// completion screen of the tutorial's painting ends it with Continue, which
// fades to the scene "Game".

namespace onboarding_scene {

constexpr const char* SCENE_NAME = "Onboarding";

void Register();
// Builds the scene into the current (empty) scene root.
void Build();

}  // namespace onboarding_scene
