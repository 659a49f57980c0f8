/*
 * Hands the game's frame rate setting to the engine's application object.
 */
#include "ui/settings_loader.h"

#include "economy/game_settings.h"
#include "engine/application.h"

void SettingsLoader::Init() { engine::Application::SetTargetFrameRate(GameSettings::TargetFramerate); }
