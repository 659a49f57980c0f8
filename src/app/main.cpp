// The game executable: options, data folder, logging, backend, first scene.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/options.h"
#include "app/script_runner.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/ui_draw_pass.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/frame_loop.h"
#include "engine/heap.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "helpers/game_clock.h"
#include "localization/language_choice.h"
#include "scenes/game_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/scenes.h"
#include "ui/settings_loader.h"
#include "ui/vibration_manager.h"

using namespace engine;

namespace {

// Help and refused options end the run here, with the status to return.
std::optional<int> AnswerWithoutStarting(const AppOptions& options) {
  if (options.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!options.errors.empty()) {
    for (auto& e : options.errors) std::fprintf(stderr, "nonogram: %s\n", e.c_str());
    std::fputs(UsageText().c_str(), stderr);
    return 2;
  }
  return std::nullopt;
}

// What the options set before anything starts: the audio drivers of a run
// without a window, and the calendar day.
void ApplyEarlyOptions(const AppOptions& options) {
  if (options.headless) {
    // No window and no speakers: OpenAL's null device, without probing ALSA.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (!options.date.empty()) {
    if (auto day = GameClock::ParseDate(options.date)) GameClock::SetFixedDate(*day);
  }
}

// The player's data folder, with the log file and the store in it.
void OpenDataFolder(const AppOptions& options) {
  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  Application::SetPersistentDataPath(dataDir);
  if (!ec) Log::SetFile(dataDir + "/nonogram.log");
  Log::Info("nonogram starting; data folder " + dataDir);
  if (!options.date.empty()) Log::Info("Calendar day " + options.date + " (--date)");

  // A damaged or unwritable store is handled inside (moved aside / in memory).
  KeyValueStore::SetCurrent(KeyValueStore::OpenFile(dataDir));
}

// The backend: headless into memory, or a real window. Empty (and logged)
// when no window can be opened.
std::unique_ptr<Platform> OpenPlatform(const AppOptions& options, HeadlessPlatform*& headless) {
  headless = nullptr;
  if (options.headless) {
    auto h = std::make_unique<HeadlessPlatform>(options.width, options.height);
    headless = h.get();
    return h;
  }
  // The intro's logo on paper the moment the window opens, while the GPU
  // renderer starts and the first scene is built behind it.
  SdlPlatform::Options windowOptions;
  windowOptions.firstFrame = intro_scene::FirstFrame();
  windowOptions.renderer = options.renderer;
  auto window = std::make_unique<SdlPlatform>(windowOptions);
  if (window->NoDisplay()) {
    Log::Error("no display found: set DISPLAY, or run with --headless");
    return nullptr;
  }
  if (!window->Valid()) {
    Log::Error("No window could be opened; try --headless");
    return nullptr;
  }
  return window;
}

// The frame loop on that platform, and what lives outside every scene.
void StartEngine(const AppOptions& options, Platform* platform) {
  FrameLoop::Init(platform);
  // (After the platform: detection asks it for the locale.) The player's language: --language, else the one chosen before, else the device's.
  if (options.language.empty() || !LanguageChoice::Choose(options.language)) LanguageChoice::ApplyRemembered();
  UiDrawPass::Install();
  // For the whole-process measurements in bench/process: when the loop sleeps.
  if (const char* report = std::getenv("NONOGRAM_FRAME_REPORT"); report && *report && *report != '0')
    FrameLoop::SetReportSleep(true);
  if (const char* check = std::getenv("NONOGRAM_CHECK_PARTIAL_FRAMES"); check && *check && *check != '0')
    UiDrawPass::SetCheckPartialFrames(true);
  PointerInput::Install();
  // Settings that live outside the scenes: frame rate, vibration strengths.
  SettingsLoader::Init();
  VibrationManager::Initialize();
  // Sounds hold still while the game is in the background.
  Application::onApplicationPause().Add([](bool paused) { AudioListener::SetPause(paused); });
}

void LoadFirstScene(const AppOptions& options) {
  RegisterAllScenes();
  // The intro starts the services and leads on; --play goes straight to a level.
  std::string firstScene = options.scene;
  if (firstScene.empty()) firstScene = options.play.empty() ? "Intro" : "Game";
  SceneManager::LoadImmediate(firstScene);
  // --play starts a main-mode level at once, past the menu (automation and benchmarks).
  if (!options.play.empty()) game_scene::PlayFromCommandLine(options.play);
}

// Start-up time is a feature: report when the first frame reaches the screen.
void ReportFirstFrame(std::chrono::steady_clock::time_point processStart) {
  static EventToken firstFrame = 0;
  firstFrame = FrameLoop::onFrameEnd().Add([processStart] {
    if (FrameLoop::FramesDrawn() == 0) return;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
    Log::Info("First frame drawn " + std::to_string(static_cast<int>(ms)) + " ms after start");
    FrameLoop::onFrameEnd().Remove(firstFrame);
  });
}

// And when the Game scene (the menu, or the level of --play) first reaches
// it: from then on the player can use it.
void ReportGameSceneDrawn(std::chrono::steady_clock::time_point processStart) {
  static EventToken drawn = 0;
  drawn = FrameLoop::onFrameEnd().Add([processStart] {
    if (!FrameLoop::LastFrameDrew() || SceneManager::ActiveSceneName() != "Game") return;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
    Log::Info("Game scene drawn " + std::to_string(static_cast<int>(ms)) + " ms after start");
    FrameLoop::onFrameEnd().Remove(drawn);
  });
}

// The script, a number of headless frames, or the window's loop; the exit status.
int RunGame(const AppOptions& options, Platform* platform, HeadlessPlatform* headless) {
  if (!options.scriptPath.empty() && headless) {  // the options refuse a script without --headless
    ScriptRunner runner([headless](const InputEvent& e) { headless->InjectEvent(e); }, platform->ScreenSize());
    if (!runner.LoadFile(options.scriptPath) || !runner.Run()) {
      for (auto& e : runner.Errors()) std::fprintf(stderr, "nonogram: %s\n", e.c_str());
      return 1;
    }
    return 0;
  }
  if (options.headless) {
    FrameLoop::RunFrames(options.frames >= 0 ? options.frames : 1);
    return 0;
  }
  return FrameLoop::Run();
}

void Shutdown() {
  KeyValueStore::Current().Save();
  FrameLoop::Shutdown();
  Log::Info("nonogram stopped");
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  engine::KeepBigBlocksApart();
  const AppOptions options = ParseOptions(argc, argv);
  if (auto status = AnswerWithoutStarting(options)) return *status;
  ApplyEarlyOptions(options);
  OpenDataFolder(options);

  HeadlessPlatform* headless = nullptr;
  std::unique_ptr<Platform> platform = OpenPlatform(options, headless);
  if (!platform) return 1;
  StartEngine(options, platform.get());
  LoadFirstScene(options);
  ReportFirstFrame(processStart);
  ReportGameSceneDrawn(processStart);

  const int exitCode = RunGame(options, platform.get(), headless);
  if (const auto& stats = UiDrawPass::stats(); stats.checked > 0)
    Log::Info("Partial frames checked: " + std::to_string(stats.checked) + ", differing: " +
              std::to_string(stats.mismatched) + " (of " + std::to_string(stats.drawn) + " drawn; " +
              std::to_string(stats.approximate) + " from near copies, compared outside their areas)");
  Shutdown();
  return exitCode;
}
