#pragma once
// The sound list asset: every sound id with its clip, how to play it and the
// haptic pulse sent with it. Shipped as assets/Sounds/SFXList.json:
//   {"sfxList": [{"name": "fill-square", "clip": "Sounds/fill-square.wav",
//                 "settings": {"volume": 0.8, "pitch": 1.0, "loop": false, "playOnAwake": false},
//                 "vibration": "None"}, ...],
//    "logCalls": false}
// "clip" is a resource name (may be absent or null), "vibration" a
// HapticsManager::Mode by name or number. Loaded on first use, kept for the run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_clip.h"
#include "ui/audio_source_settings.h"
#include "ui/haptics_manager.h"

class SFXList {
 public:
  static constexpr std::string_view RESOURCE_NAME = "Sounds/SFXList";

  struct SFXListItem {
    std::string name;
    engine::AudioClipPtr clip;  // may be absent
    AudioSourceSettings settings;
    HapticsManager::Mode vibration = HapticsManager::Mode::None;
  };

  std::vector<SFXListItem> sfxList;
  // In a development build, log every play.
  bool logCalls = false;

  // The loaded list; loads it when none is held (every access retries after
  // a failure, which is logged). Null while it cannot be loaded.
  static SFXList* Instance();
  static bool LogCalls();

  // The first entry named `name` exactly; an empty entry (no clip) otherwise.
  const SFXListItem& Get(std::string_view name) const;
  // One line: "Songs list log", then per entry its name and clip file.
  void PrintNames() const;

  // The JSON form above; nullopt (and an error line) when it is not a sound
  // list. Damaged entries are skipped with a warning, the rest kept.
  static std::optional<SFXList> Parse(std::string_view text, std::string_view assetName);
  // Holds `list` instead of the asset (tests, tools); null forgets it.
  static void SetInstance(std::shared_ptr<SFXList> list);

 private:
  inline static std::shared_ptr<SFXList> instance;
};
