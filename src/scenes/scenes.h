#pragma once
// Registers every scene builder ("Intro", "Onboarding", "Game") with the engine.
void RegisterAllScenes();
