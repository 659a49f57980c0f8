#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <vector>

#include "engine/reference_screen.h"
#include "engine/sdl/window_renderer_choice.h"

struct AppOptions {
  bool headless = false;
  int frames = -1;             // headless: stop after this many frames (-1: until the script ends or quit)
  std::string dataDir;         // the player's data folder; empty: the platform default
  std::string scriptPath;      // headless automation script
  std::string play;            // "easy", "medium" or "hard": start a main-mode level directly
  std::string scene;           // start in this scene instead of the normal start-up
  std::string date;            // YYYY-MM-DD: the game's calendar day instead of the device's
  std::string language;        // one of the twenty language codes: chosen over the device's, and remembered
  engine::RendererRequest renderer = engine::RendererRequest::Automatic;  // the window's renderer
  int width = engine::REFERENCE_WIDTH, height = engine::REFERENCE_HEIGHT;  // headless screen size
  bool showHelp = false;
  std::vector<std::string> errors;
};

AppOptions ParseOptions(int argc, char** argv);
std::string UsageText();
// XDG data folder (or $HOME/.local/share) + "/nonogram".
std::string DefaultDataDir();
