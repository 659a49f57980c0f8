#pragma once
// Authoring of the main menu: the menu root with its named screens ("Main"
// and "Settings") under one transition root, the main panel (settings,
// coins, title, the painting in progress, Play, the Gallery, Daily
// challenge and Trophies tiles) and the difficulty choice, a bottom sheet
// with the three difficulties, their prices and win rewards.
//
// Build it under the game scene's canvas, above the in-game screen: the
// main panel covers the whole screen, and the difficulty choice draws over
// it. The returned handles are what the rest of the scene wires to.
class CanvasTransitionAnimator;
class LevelSelectorUI;
class MainMenu;
class MainMenuPainting;
class MainMenuUI;

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace main_menu_screen {

struct MainMenuScreen {
  engine::Node* root = nullptr;
  MainMenu* menu = nullptr;
  // The main panel: GameManager's main menu screen and the completion
  // screen's way back go here.
  MainMenuUI* mainMenuUI = nullptr;
  CanvasTransitionAnimator* mainPanel = nullptr;
  CanvasTransitionAnimator* settingsScreen = nullptr;
  // Below the screen's title: the settings list (settings_screen::Build).
  engine::Node* settingsContent = nullptr;
  LevelSelectorUI* levelSelector = nullptr;
  MainMenuPainting* painting = nullptr;
  // Wired here: settings (to the "Settings" screen), its back button, the
  // coins "+" (the coin offer) and the gallery tile (GalleriesManager's
  // view). Left to their owners: the daily challenge and trophies tiles.
  engine::Button* settingsButton = nullptr;
  engine::Button* settingsBackButton = nullptr;
  engine::Button* addCoinsButton = nullptr;
  engine::Button* galleryButton = nullptr;
  engine::Button* dailyButton = nullptr;
  engine::Button* trophiesButton = nullptr;
  // An empty, inactive row at the bottom of the main panel for the events.
  engine::Node* eventsRow = nullptr;
};

// Builds the menu under `parent` (the scene root when null), showing the
// main panel. The difficulty choice opens the game's not-enough-coins popup.
MainMenuScreen Build(engine::Node* parent);

}  // namespace main_menu_screen
