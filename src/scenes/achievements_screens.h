#pragma once
// Authoring of the achievements: the screen of the local achievements
// service (summary card and the list of all 22, locked and unlocked), the
// toast of a new unlock, and their mounting in a scene.
#include "engine/template.h"

class AchievementsScreen;

namespace engine {
class Node;
}

namespace achievements_screens {

engine::Template<AchievementsScreen> ScreenTemplate();
// The toast over `canvas`'s scene, and the service's screen opened from it.
void Mount(engine::Node* canvas);

}  // namespace achievements_screens
