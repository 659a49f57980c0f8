// The game executable: options, data folder, logging, backend, first scene.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/options.h"
#include "app/script_runner.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/ui_draw_pass.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/frame_loop.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "helpers/game_clock.h"
#include "localization/language_choice.h"
#include "scenes/game_scene.h"
#include "scenes/scenes.h"
#include "ui/settings_loader.h"
#include "ui/vibration_manager.h"

using namespace engine;

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  AppOptions options = ParseOptions(argc, argv);
  if (options.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!options.errors.empty()) {
    for (auto& e : options.errors) std::fprintf(stderr, "nonogram: %s\n", e.c_str());
    std::fputs(UsageText().c_str(), stderr);
    return 2;
  }

  if (options.headless) {
    // No window and no speakers: OpenAL's null device, without probing ALSA.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  if (!options.date.empty()) {
    if (auto day = GameClock::ParseDate(options.date)) GameClock::SetFixedDate(*day);
  }

  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  Application::SetPersistentDataPath(dataDir);
  if (!ec) Log::SetFile(dataDir + "/nonogram.log");
  Log::Info("nonogram starting; data folder " + dataDir);
  if (!options.date.empty()) Log::Info("Calendar day " + options.date + " (--date)");

  // A damaged or unwritable store is handled inside (moved aside / in memory).
  KeyValueStore::SetCurrent(KeyValueStore::OpenFile(dataDir));

  std::unique_ptr<Platform> platform;
  HeadlessPlatform* headless = nullptr;
  if (options.headless) {
    auto h = std::make_unique<HeadlessPlatform>(options.width, options.height);
    headless = h.get();
    platform = std::move(h);
  } else {
    auto window = std::make_unique<SdlPlatform>();
    if (window->NoDisplay()) {
      Log::Error("no display found: set DISPLAY, or run with --headless");
      return 1;
    }
    if (!window->Valid()) {
      Log::Error("No window could be opened; try --headless");
      return 1;
    }
    platform = std::move(window);
  }
  FrameLoop::Init(platform.get());
  // (After the platform: detection asks it for the locale.) The player's language: --language, else the one chosen before, else the device's.
  if (options.language.empty() || !LanguageChoice::Choose(options.language)) LanguageChoice::ApplyRemembered();
  UiDrawPass::Install();
  PointerInput::Install();
  // Settings that live outside the scenes: frame rate, vibration strengths.
  SettingsLoader::Init();
  VibrationManager::Initialize();
  // Sounds hold still while the game is in the background.
  Application::onApplicationPause().Add([](bool paused) { AudioListener::SetPause(paused); });

  RegisterAllScenes();
  // The intro starts the services and leads on; --play goes straight to a level.
  std::string firstScene = options.scene;
  if (firstScene.empty()) firstScene = options.play.empty() ? "Intro" : "Game";
  SceneManager::LoadImmediate(firstScene);
  // --play starts a main-mode level at once, past the menu (automation and benchmarks).
  if (!options.play.empty()) game_scene::PlayFromCommandLine(options.play);

  // Start-up time is a feature: report when the first frame reaches the screen.
  EventToken firstFrame = 0;
  firstFrame = FrameLoop::onFrameEnd().Add([&] {
    if (FrameLoop::FramesDrawn() == 0) return;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
    Log::Info("First frame drawn " + std::to_string(static_cast<int>(ms)) + " ms after start");
    FrameLoop::onFrameEnd().Remove(firstFrame);
  });

  int exitCode = 0;
  if (!options.scriptPath.empty() && headless) {  // the options refuse a script without --headless
    ScriptRunner runner([headless](const InputEvent& e) { headless->InjectEvent(e); }, platform->ScreenSize());
    if (!runner.LoadFile(options.scriptPath) || !runner.Run()) {
      for (auto& e : runner.Errors()) std::fprintf(stderr, "nonogram: %s\n", e.c_str());
      exitCode = 1;
    }
  } else if (options.headless) {
    FrameLoop::RunFrames(options.frames >= 0 ? options.frames : 1);
  } else {
    exitCode = FrameLoop::Run();
  }
  KeyValueStore::Current().Save();
  FrameLoop::Shutdown();
  Log::Info("nonogram stopped");
  return exitCode;
}
