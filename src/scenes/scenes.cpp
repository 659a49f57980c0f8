/*
 * Calls the register function of each included scene module, widget demo first, intro last.
 */
#include "scenes/scenes.h"

#include "scenes/game_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/onboarding_scene.h"
#include "scenes/widget_demo.h"

void RegisterAllScenes() {
  RegisterWidgetDemoScene();
  game_scene::Register();
  onboarding_scene::Register();
  intro_scene::Register();
}
