#pragma once
// Plays audio clips from a node. One clip at a time through Play (looping or
// not), plus any number of overlapping one-shots through PlayOneShot; the
// source's volume and pitch apply to all of them, the master volume of
// AudioListener on top. Sounds stop when the source is disabled or destroyed.
#include <vector>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  static constexpr int DEFAULT_PRIORITY = 128;

  AudioSource() = default;
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // Takes effect at the next Play.
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // 1 unchanged, 2 an octave up; not below 0
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // Plays the clip each time the source becomes enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
  // 0 is the most important, 256 the least; decides who keeps a voice when
  // too many sounds play at once.
  int priority() const { return priority_; }
  void SetPriority(int priority);

  // Plays the clip from the start (restarts it when playing).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays `clip` once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
  // The clip or a one-shot is still sounding.
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct OneShot {
    Audio::Voice voice;
    AudioClipPtr clip;  // kept alive while it sounds
    float volumeScale = 1;
  };
  void Reclaim();
  void ReleaseAll();
  void ApplyGainAndPitch();

  AudioClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  int priority_ = DEFAULT_PRIORITY;

  Audio::Voice main_;
  AudioClipPtr mainClip_;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
