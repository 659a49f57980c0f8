/*
 * Plays clips by borrowing voices from Audio, one for the main clip and one for each one-shot.
 * Starting a sound takes the clip's buffer first and then a voice; the frame update gives finished
 * voices back, and disabling or destroying the source gives back the rest. A more important sound
 * may take a voice away at any time, so a stored voice is only a claim that Audio has to confirm.
 */
#include "engine/audio_source.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

AudioSource::~AudioSource() { ReleaseAll(); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  ApplyGainAndPitch();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::max(pitch, 0.f);
  ApplyGainAndPitch();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Audio::SetVoiceLoop(main_, loop_);
}

void AudioSource::SetPriority(int priority) {
  priority_ = std::clamp(priority, 0, 256);
  Audio::SetVoicePriority(main_, priority_);
  for (auto& shot : oneShots_) Audio::SetVoicePriority(shot.voice, priority_);
}

// A source at 0.5 with a one-shot scaled by 0.8 gives that voice a gain of 0.4.
void AudioSource::ApplyGainAndPitch() {
  Audio::SetVoiceGainAndPitch(main_, volume_, pitch_);
  for (auto& shot : oneShots_) Audio::SetVoiceGainAndPitch(shot.voice, volume_ * shot.volumeScale, pitch_);
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Cannot play a disabled audio source", this);
    return;
  }
  Audio::Pump();
  const unsigned buffer = clip_->BufferId();
  if (!buffer) return;  // silent, or a clip without samples
  // A voice still held is used again, so a second Play restarts the clip instead of overlapping
  // it. mainClip_ then keeps the sounding clip alive after SetClip, as a clip's destructor deletes
  // its buffer.
  if (!Audio::HoldsVoice(main_)) main_ = Audio::AcquireVoice(priority_);
  // False: every voice busy with more important sounds.
  if (Audio::PlayOnVoice(main_, buffer, volume_, pitch_, loop_)) mainClip_ = clip_;
}

void AudioSource::Stop() { ReleaseAll(); }

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Cannot play a disabled audio source", this);
    return;
  }
  Audio::Pump();
  // Done before asking for a voice, so that this source's own finished sounds make room.
  Reclaim();
  const unsigned buffer = clip->BufferId();
  if (!buffer) return;
  OneShot shot{Audio::AcquireVoice(priority_), std::move(clip), std::max(volumeScale, 0.f)};
  if (!Audio::PlayOnVoice(shot.voice, buffer, volume_ * shot.volumeScale, pitch_, false)) return;
  oneShots_.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const {
  Audio::Pump();
  if (Audio::IsVoicePlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [](const OneShot& shot) { return Audio::IsVoicePlaying(shot.voice); });
}

void AudioSource::Reclaim() {
  // Finished sounds give their voice back so that others can use it.
  if (main_.index >= 0 && !Audio::IsVoicePlaying(main_)) {
    Audio::ReleaseVoice(main_);
    mainClip_.reset();
  }
  std::erase_if(oneShots_, [](OneShot& shot) {
    if (Audio::IsVoicePlaying(shot.voice)) return false;
    Audio::ReleaseVoice(shot.voice);
    return true;
  });
}

// Voices go before clips: dropping the last reference to a clip deletes the buffer its voice may
// be playing.
void AudioSource::ReleaseAll() {
  Audio::ReleaseVoice(main_);
  mainClip_.reset();
  for (auto& shot : oneShots_) Audio::ReleaseVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseAll(); }

void AudioSource::Update() {
  Audio::Pump();
  Reclaim();
}

}  // namespace engine
