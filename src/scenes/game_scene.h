#pragma once
// Authoring of the scene "Game": the managers, the in-game screen around the
// board (hearts, hint button, mode switch, full-screen control, the level's
// difficulty and section), with the main menu, the completion screen and the
// galleries, and the templates of the lose screen, the loading screen and the
// hearts.
#include <string_view>

#include "engine/template.h"
#include "helpers/game_types.h"

namespace engine {
class Node;
}

class GameboardBackImage;
class GameboardGuessModeToggle;
class HintButton;
class LifeIndicatorIcon;
class LoseScreenUI;
class PopupScreen;

namespace game_scene {

constexpr const char* SCENE_NAME = "Game";

void Register();
// Builds the scene into the current (empty) scene root.
void Build();

// "easy", "medium" or "hard": starts a main-mode level of that difficulty at
// once, as the difficulty choice of the menu would (without charging its
// price). False when the name is unknown or the scene is not loaded.
bool PlayFromCommandLine(std::string_view difficulty);
// The same by value.
bool Play(LevelDifficulty difficulty);

// The square/cross switch at the bottom centre of `controls` (the tutorial
// has one too); `hint` and `back` may be null.
GameboardGuessModeToggle* BuildModeSwitch(engine::Node* controls, HintButton* hint, GameboardBackImage* back);

engine::Template<LoseScreenUI> LoseScreenTemplate();
// Shown while a rewarded advert loads. It does not pause: it is closed after
// the advert's result, which may already have resumed the level.
engine::Template<PopupScreen> LoadingScreenTemplate();
engine::Template<LifeIndicatorIcon> HeartTemplate();

}  // namespace game_scene
