// The game executable: options, data folder, logging, backend, first scene.
#include <cstdio>
#include <filesystem>

#include "app/options.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "scenes/scenes.h"

using namespace engine;

int main(int argc, char** argv) {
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

  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  Application::SetPersistentDataPath(dataDir);
  if (!ec) Log::SetFile(dataDir + "/nonogram.log");
  Log::Info("nonogram starting; data folder " + dataDir);

  // A damaged or unwritable store is handled inside (moved aside / in memory).
  KeyValueStore::SetCurrent(KeyValueStore::OpenFile(dataDir));

  FrameLoop::InitForTests();
  RegisterAllScenes();
  SceneManager::LoadImmediate(options.scene.empty() ? "Game" : options.scene);

  int frames = options.frames;
  if (options.headless && frames < 0) frames = 1;
  if (frames >= 0) {
    FrameLoop::RunFrames(frames);
  } else {
    FrameLoop::Run();
  }
  KeyValueStore::Current().Save();
  FrameLoop::Shutdown();
  Log::Info("nonogram stopped");
  return 0;
}
