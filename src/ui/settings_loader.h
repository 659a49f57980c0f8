#pragma once
// Applies the settings that live outside the scenes. Run once at start-up,
// before the first scene.
class SettingsLoader {
 public:
  // The engine's target frame rate becomes GameSettings::TargetFramerate.
  static void Init();
};
