#pragma once
// How one sound of the sound list is played.
namespace engine {
class AudioSource;
}

struct AudioSourceSettings {
  float volume = 1;  // 0 to 1
  float pitch = 1;   // 1 unchanged
  bool loop = false;  // repeats until its source is destroyed
  bool playOnAwake = false;

  void Apply(engine::AudioSource& source) const;
  // Volume 1, pitch 1, no loop, no play-when-created.
  static void ApplyDefault(engine::AudioSource& source);
  static void ApplyDefault(AudioSourceSettings& settings);
};
