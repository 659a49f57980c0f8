#pragma once
// Registers the scene builders with the engine: "Intro", the first scene
// (logo, services, consent); "Game", the game itself; "Onboarding", the
// tutorial of the first start; and "WidgetDemo", a page of every widget for
// checking the toolkit by eye.
void RegisterAllScenes();
