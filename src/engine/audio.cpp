#include "engine/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Low rate on purpose: the loopback device is only heard by nobody, it just
// has to move the sounds along in time.
constexpr int LOOPBACK_FREQUENCY = 22050;
constexpr int DEFAULT_PRIORITY = 128;

struct VoiceSlot {
  ALuint source = 0;
  bool inUse = false;
  uint32_t lease = 0;
  int priority = DEFAULT_PRIORITY;
};

struct AudioState {
  bool open = false;
  AudioOutput output = AudioOutput::Silent;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  uint64_t generation = 0;
  std::vector<VoiceSlot> voices;
  std::vector<ALuint> buffers;
  float volume = 1;
  bool paused = false;
  bool atExitRegistered = false;
  // Asked once a run: a machine without a sound card stays without one, and
  // a reopened device goes straight to the loopback without a second warning.
  bool systemDeviceMissing = false;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;
  Clock::time_point lastPump;
  std::vector<ALshort> scratch;
};

// Never destroyed: clips cached in other statics may release their buffers
// during exit, after a function-local static would already be gone.
AudioState& State() {
  static AudioState* state = new AudioState;
  return *state;
}

bool OpenSystemDevice(AudioState& s) {
  s.device = alcOpenDevice(nullptr);
  if (!s.device) return false;
  s.context = alcCreateContext(s.device, nullptr);
  if (!s.context || alcMakeContextCurrent(s.context) != ALC_TRUE) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.device = nullptr;
    s.context = nullptr;
    return false;
  }
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  s.deviceName = name ? name : "default";
  if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device")) {
    s.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
    s.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
  }
  return true;
}

bool OpenLoopbackDevice(AudioState& s) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !render) return false;
  s.device = openLoopback(nullptr);
  if (!s.device) return false;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, LOOPBACK_FREQUENCY, 0};
  s.context = alcCreateContext(s.device, attributes);
  if (!s.context || alcMakeContextCurrent(s.context) != ALC_TRUE) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.device = nullptr;
    s.context = nullptr;
    return false;
  }
  s.renderSamples = render;
  s.deviceName = "loopback";
  s.lastPump = Clock::now();
  s.scratch.assign(1024 * 2, 0);
  return true;
}

void ResetSource(ALuint source) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alSourcef(source, AL_GAIN, 1.f);
  alSourcef(source, AL_PITCH, 1.f);
  alSourcei(source, AL_LOOPING, AL_FALSE);
  // Interface sounds: no position, no distance fall-off.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
}

ALint SourceState(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

void Audio::Open(AudioOutput output) {
  auto& s = State();
  if (s.open) return;
  s.open = true;
  ++s.generation;
  s.renderSamples = nullptr;
  s.pauseDevice = nullptr;
  s.resumeDevice = nullptr;
  if (!s.atExitRegistered) {
    s.atExitRegistered = true;
    std::atexit([] { Audio::Close(); });
  }

  bool ok = false;
  bool fellBack = false;
  bool warned = false;
  if (output == AudioOutput::Auto && s.systemDeviceMissing) {
    output = AudioOutput::Loopback;
    fellBack = warned = true;
  } else if (output == AudioOutput::Auto) {
    ok = OpenSystemDevice(s);
    if (ok) {
      s.output = AudioOutput::Auto;
      Log::Info("Audio device: " + s.deviceName);
    } else {
      s.systemDeviceMissing = true;
      output = AudioOutput::Loopback;
      fellBack = true;
    }
  }
  if (!ok && output == AudioOutput::Loopback) {
    ok = OpenLoopbackDevice(s);
    if (ok) {
      s.output = AudioOutput::Loopback;
      if (fellBack && !warned) Log::Warning("No audio device could be opened; sounds play silently");
    } else {
      Log::Warning(fellBack ? "No audio device could be opened; the game runs without sound"
                            : "No loopback audio device; the game runs without sound");
    }
  } else if (!ok) {
    Log::Info("Audio is off: the game runs without sound");
  }
  if (!ok) {
    s.output = AudioOutput::Silent;
    s.deviceName.clear();
    return;
  }
  alListenerf(AL_GAIN, s.volume);
  if (s.paused && s.pauseDevice) s.pauseDevice(s.device);
}

void Audio::Close() {
  auto& s = State();
  if (!s.open) return;
  if (s.context) {
    for (auto& v : s.voices) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
  }
  if (s.device) alcCloseDevice(s.device);
  s.voices.clear();
  s.buffers.clear();
  s.device = nullptr;
  s.context = nullptr;
  s.renderSamples = nullptr;
  s.open = false;
  ++s.generation;
}

bool Audio::IsOpen() { return State().open; }

bool Audio::CloseIfUnheard() {
  auto& s = State();
  if (!s.open || !s.context || s.output != AudioOutput::Loopback || s.paused) return false;
  Pump();
  for (const auto& v : s.voices) {
    const ALint state = SourceState(v.source);
    if (state == AL_PLAYING || state == AL_PAUSED) return false;
  }
  Close();
  return true;
}

bool Audio::HasDevice() {
  auto& s = State();
  if (!s.open) Open();
  return s.context != nullptr;
}

AudioOutput Audio::Output() { return State().output; }
std::string Audio::DeviceName() { return State().deviceName; }
uint64_t Audio::Generation() { return State().generation; }

void Audio::Pump() {
  auto& s = State();
  if (!s.renderSamples || !s.context) return;
  auto now = Clock::now();
  // Nothing sounding: there is nothing to move along, and mixing silence
  // would wake the processor on every idle frame.
  const bool anyVoice = std::any_of(s.voices.begin(), s.voices.end(), [](const VoiceSlot& v) { return v.inUse; });
  if (s.paused || !anyVoice) {
    s.lastPump = now;
    return;
  }
  double elapsed = std::chrono::duration<double>(now - s.lastPump).count();
  // After a long stall (debugger, sleep) jump ahead instead of mixing it all.
  long frames = static_cast<long>(std::min(elapsed, 1.0) * LOOPBACK_FREQUENCY);
  if (frames <= 0) return;
  s.lastPump += std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(frames) / LOOPBACK_FREQUENCY));
  if (elapsed > 1.0) s.lastPump = now;
  const long chunk = static_cast<long>(s.scratch.size() / 2);
  while (frames > 0) {
    long n = std::min(frames, chunk);
    s.renderSamples(s.device, s.scratch.data(), static_cast<ALCsizei>(n));
    frames -= n;
  }
}

Audio::Voice Audio::AcquireVoice(int priority) {
  if (!HasDevice()) return {};
  auto& s = State();
  Pump();
  int chosen = -1;
  for (size_t i = 0; i < s.voices.size() && chosen < 0; ++i)
    if (!s.voices[i].inUse) chosen = static_cast<int>(i);
  if (chosen < 0 && static_cast<int>(s.voices.size()) < MAX_VOICES) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
      s.voices.push_back(VoiceSlot{source, false, 0, DEFAULT_PRIORITY});
      chosen = static_cast<int>(s.voices.size()) - 1;
    }
  }
  // Every voice is held: take a finished one, else the least important one
  // that matters less than this sound.
  for (size_t i = 0; i < s.voices.size() && chosen < 0; ++i) {
    ALint state = SourceState(s.voices[i].source);
    if (state != AL_PLAYING && state != AL_PAUSED) chosen = static_cast<int>(i);
  }
  if (chosen < 0) {
    int worst = priority;
    for (size_t i = 0; i < s.voices.size(); ++i) {
      if (s.voices[i].priority > worst) {
        worst = s.voices[i].priority;
        chosen = static_cast<int>(i);
      }
    }
  }
  if (chosen < 0) return {};
  auto& slot = s.voices[static_cast<size_t>(chosen)];
  ResetSource(slot.source);
  slot.inUse = true;
  ++slot.lease;
  slot.priority = priority;
  return Voice{chosen, slot.lease, s.generation};
}

unsigned Audio::SourceOf(const Voice& voice) {
  auto& s = State();
  if (voice.index < 0 || voice.generation != s.generation || !s.context) return 0;
  if (static_cast<size_t>(voice.index) >= s.voices.size()) return 0;
  const auto& slot = s.voices[static_cast<size_t>(voice.index)];
  return (slot.inUse && slot.lease == voice.lease) ? slot.source : 0;
}

void Audio::SetVoicePriority(const Voice& voice, int priority) {
  if (SourceOf(voice)) State().voices[static_cast<size_t>(voice.index)].priority = priority;
}

void Audio::ReleaseVoice(Voice& voice) {
  if (ALuint source = SourceOf(voice)) {
    auto& slot = State().voices[static_cast<size_t>(voice.index)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    slot.inUse = false;
    ++slot.lease;
  }
  voice = {};
}

bool Audio::IsVoicePlaying(const Voice& voice) {
  ALuint source = SourceOf(voice);
  return source && SourceState(source) == AL_PLAYING;
}

void Audio::RegisterBuffer(unsigned buffer) { State().buffers.push_back(buffer); }

bool Audio::IsBufferPlaying(unsigned buffer) {
  auto& s = State();
  if (!s.context) return false;
  Pump();
  for (const auto& slot : s.voices) {
    ALint attached = 0;
    alGetSourcei(slot.source, AL_BUFFER, &attached);
    if (static_cast<ALuint>(attached) != buffer) continue;
    const ALint state = SourceState(slot.source);
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
  }
  return false;
}

void Audio::DeleteBuffer(unsigned buffer) {
  auto& s = State();
  if (!s.context) return;
  auto it = std::find(s.buffers.begin(), s.buffers.end(), buffer);
  if (it == s.buffers.end()) return;
  s.buffers.erase(it);
  // A stopped voice may still hold the buffer; the device refuses to
  // delete a buffer in use.
  for (auto& slot : s.voices) {
    ALint attached = 0;
    alGetSourcei(slot.source, AL_BUFFER, &attached);
    if (static_cast<ALuint>(attached) == buffer) {
      alSourceStop(slot.source);
      alSourcei(slot.source, AL_BUFFER, 0);
      slot.inUse = false;
      ++slot.lease;
    }
  }
  ALuint id = buffer;
  alDeleteBuffers(1, &id);
}

float AudioListener::volume() { return State().volume; }

void AudioListener::SetVolume(float volume) {
  auto& s = State();
  s.volume = std::clamp(volume, 0.f, 1.f);
  if (s.context) alListenerf(AL_GAIN, s.volume);
}

bool AudioListener::pause() { return State().paused; }

void AudioListener::SetPause(bool paused) {
  auto& s = State();
  if (s.paused == paused) return;
  s.paused = paused;
  if (s.device && s.pauseDevice && s.resumeDevice) {
    if (paused) s.pauseDevice(s.device);
    else s.resumeDevice(s.device);
  }
  if (!paused) s.lastPump = Clock::now();
}

}  // namespace engine
