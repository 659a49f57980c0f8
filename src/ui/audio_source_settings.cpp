/*
 * Copies playback settings onto an audio source; both defaults come from a fresh
 * AudioSourceSettings, so the header's field initializers alone decide them.
 */
#include "ui/audio_source_settings.h"

#include "engine/audio_source.h"

void AudioSourceSettings::Apply(engine::AudioSource& source) const {
  source.SetVolume(volume);
  source.SetPitch(pitch);
  source.SetLoop(loop);
  source.SetPlayOnAwake(playOnAwake);
}

void AudioSourceSettings::ApplyDefault(engine::AudioSource& source) { AudioSourceSettings{}.Apply(source); }

void AudioSourceSettings::ApplyDefault(AudioSourceSettings& settings) { settings = AudioSourceSettings{}; }
