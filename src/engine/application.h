#pragma once
// Process-wide facts and notifications: target frame rate, pause/resume,
// platform, development build, open URL, quit.
#include <string>

#include "engine/event.h"
#include "engine/platform.h"

namespace engine {

class Application {
 public:
  // Frames per second the loop paces to; -1 means the platform default (60).
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static int EffectiveFrameRate() { return targetFrameRate_ > 0 ? targetFrameRate_ : 60; }

  static RuntimePlatform platform() { return platform_; }
  static void SetPlatform(RuntimePlatform p) { platform_ = p; }
  static bool isMobilePlatform() { return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhone; }
  static bool isDevelopmentBuild() { return developmentBuild_; }
  static void SetDevelopmentBuild(bool dev) { developmentBuild_ = dev; }
  static bool isPaused() { return paused_; }

  // Raised with true when the app goes to the background, false when it returns.
  static Event<bool>& onApplicationPause();
  // Raised when the player asks to go back (Escape, the phone's back key).
  static Event<>& onBackPressed();
  static Event<>& onQuit();

  static bool OpenURL(const std::string& url);
  static void Quit() { quitRequested_ = true; }
  static bool QuitRequested() { return quitRequested_; }
  static std::string SystemLocale();
  // The player's data folder (storage, logs, downloads).
  static const std::string& persistentDataPath() { return dataPath_; }
  static void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }

  // Frame loop only.
  static void SetPaused(bool paused);
  static void SetPlatformImpl(Platform* p) { platformImpl_ = p; }
  static Platform* PlatformImpl() { return platformImpl_; }
  static void ResetForTests();

 private:
  static inline int targetFrameRate_ = -1;
  static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
  // A build option, not the optimisation level: sanitizer and debug builds
  // of the tests must behave as the shipped game does.
  static inline bool developmentBuild_ =
#ifdef NONOGRAM_DEVELOPMENT_BUILD
      true;
#else
      false;
#endif
  static inline bool paused_ = false;
  static inline bool quitRequested_ = false;
  static inline std::string dataPath_ = ".";
  static inline Platform* platformImpl_ = nullptr;
};

}  // namespace engine
