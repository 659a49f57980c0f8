#include "scenes/scenes.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "scenes/widget_demo.h"

void RegisterAllScenes() {
  RegisterWidgetDemoScene();
  // The game scene grows as its screens land; for now an empty root.
  engine::SceneManager::Register("Game", [] { engine::Node::Create("Game"); });
}
