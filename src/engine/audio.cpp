/*
 * Plays sounds through a limited pool of voices, either on an OpenAL device or, when none opens,
 * on a clock that makes no sound and only counts frames down. All functions share one AudioState:
 * Open picks the output, CreateBuffer registers a sound, AcquireVoice hands out a slot and
 * PlayOnVoice starts a buffer on it. Callers keep Voice handles, which Held checks at each use, so
 * a handle to a closed device or a slot given to another sound has no effect. On the clock, time
 * moves only when Pump runs.
 */
#include "engine/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Smaller numbers matter more: AcquireVoice takes a sounding voice only from a larger number than
// its own.
constexpr int DEFAULT_PRIORITY = 128;

// A voice plays through an OpenAL source on a system device; on the clock
// it only counts down what is left of its sound.
struct VoiceSlot {
  // Stays 0 on the clock; several functions use that to skip the OpenAL calls.
  ALuint source = 0;
  bool inUse = false;
  // Goes up when the slot is handed out or released, so older handles to it stop matching.
  uint32_t lease = 0;
  int priority = DEFAULT_PRIORITY;
  // The clock's side.
  unsigned buffer = 0;
  float pitch = 1;
  bool loop = false;
  bool playing = false;
  // Counted at the buffer's own frequency, so a higher pitch uses them up faster.
  double framesLeft = 0;
};

// What the clock knows of a buffer: how long it plays.
struct ClockBuffer {
  unsigned id = 0;
  size_t frames = 0;
  int frequency = 1;
};

struct AudioState {
  bool open = false;
  AudioOutput output = AudioOutput::Silent;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  // Goes up at both Open and Close, so no handle outlives the device it was made on.
  uint64_t generation = 0;
  std::vector<VoiceSlot> voices;
  std::vector<ALuint> buffers;
  std::vector<ClockBuffer> clockBuffers;
  // Starts at 1 because 0 stands for no buffer.
  unsigned nextClockBuffer = 1;
  float volume = 1;
  // Volume and pause survive Close, and Open applies them to the next system device.
  bool paused = false;
  bool atExitRegistered = false;
  // Asked once a run: a machine without a sound card stays without one, and
  // a reopened device goes straight to the clock without a second warning.
  bool systemDeviceMissing = false;
  // Both stay null when the device lacks the pause extension.
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;
  Clock::time_point lastPump;
};

// Never destroyed: clips cached in other statics may release their buffers
// during exit, after a function-local static would already be gone.
AudioState& State() {
  static AudioState* state = new AudioState;
  return *state;
}

bool OnClock(const AudioState& s) { return s.open && s.output == AudioOutput::Clock; }

bool OpenSystemDevice(AudioState& s) {
  s.device = alcOpenDevice(nullptr);
  if (!s.device) return false;
  s.context = alcCreateContext(s.device, nullptr);
  // A half-opened device is undone completely, since a context left set would make Playing report
  // a working device.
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

const ClockBuffer* FindClockBuffer(const AudioState& s, unsigned id) {
  for (const auto& b : s.clockBuffers)
    if (b.id == id) return &b;
  return nullptr;
}

// Stops the voice's sound and lets go of its buffer.
void StopVoice(VoiceSlot& slot) {
  slot.playing = false;
  slot.buffer = 0;
  if (!slot.source) return;
  // OpenAL refuses to change the buffer of a playing source, so the stop comes first.
  alSourceStop(slot.source);
  alSourcei(slot.source, AL_BUFFER, 0);
}

// A slot is reused by unrelated sounds, so nothing of the last one's pitch, gain or looping may
// remain.
void ResetVoice(VoiceSlot& slot) {
  StopVoice(slot);
  slot.pitch = 1;
  slot.loop = false;
  slot.framesLeft = 0;
  if (!slot.source) return;
  alSourcef(slot.source, AL_GAIN, 1.f);
  alSourcef(slot.source, AL_PITCH, 1.f);
  alSourcei(slot.source, AL_LOOPING, AL_FALSE);
  // Interface sounds: no position, no distance fall-off.
  alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(slot.source, AL_POSITION, 0.f, 0.f, 0.f);
}

// Playing or held paused (the app in the background): the sound is not over.
bool Sounding(const AudioState& s, const VoiceSlot& slot) {
  if (OnClock(s)) return slot.playing;
  ALint state = AL_STOPPED;
  alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

unsigned BufferOf(const AudioState& s, const VoiceSlot& slot) {
  if (OnClock(s)) return slot.buffer;
  ALint attached = 0;
  alGetSourcei(slot.source, AL_BUFFER, &attached);
  return static_cast<unsigned>(attached);
}

// A device that plays: a system one or the clock.
bool Playing(const AudioState& s) { return s.context != nullptr || OnClock(s); }

// The slot behind a handle, or null once the device was reopened, the voice released, or the slot
// given to another sound. The pointer is for immediate use: a new voice may move the vector's
// contents.
VoiceSlot* Held(const Audio::Voice& voice) {
  auto& s = State();
  if (voice.index < 0 || voice.generation != s.generation || !Playing(s)) return nullptr;
  if (static_cast<size_t>(voice.index) >= s.voices.size()) return nullptr;
  auto& slot = s.voices[static_cast<size_t>(voice.index)];
  return (slot.inUse && slot.lease == voice.lease) ? &slot : nullptr;
}

}  // namespace

void Audio::Open(AudioOutput output) {
  auto& s = State();
  if (s.open) return;
  s.open = true;
  ++s.generation;
  s.pauseDevice = nullptr;
  s.resumeDevice = nullptr;
  if (!s.atExitRegistered) {
    s.atExitRegistered = true;
    // Registered once per run, however often the device is reopened; Close returns at once if
    // nothing is open.
    std::atexit([] { Audio::Close(); });
  }

  bool fellBack = false;
  bool warned = false;
  if (output == AudioOutput::Auto && s.systemDeviceMissing) {
    output = AudioOutput::Clock;
    fellBack = warned = true;
  } else if (output == AudioOutput::Auto) {
    if (OpenSystemDevice(s)) {
      s.output = AudioOutput::Auto;
      Log::Info("Audio device: " + s.deviceName);
      alListenerf(AL_GAIN, s.volume);
      // The app may have been paused while no device was open.
      if (s.paused && s.pauseDevice) s.pauseDevice(s.device);
      return;
    }
    s.systemDeviceMissing = true;
    output = AudioOutput::Clock;
    fellBack = true;
  }
  if (output == AudioOutput::Clock) {
    s.output = AudioOutput::Clock;
    s.deviceName = "clock";
    s.lastPump = Clock::now();
    if (fellBack && !warned) Log::Warning("No audio device could be opened; sounds play silently");
    return;
  }
  Log::Info("Audio is off: the game runs without sound");
  s.output = AudioOutput::Silent;
  s.deviceName.clear();
}

void Audio::Close() {
  auto& s = State();
  if (!s.open) return;
  if (s.context) {
    // Sources go before buffers, because a buffer still attached to a source cannot be deleted.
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
  s.clockBuffers.clear();
  s.device = nullptr;
  s.context = nullptr;
  s.open = false;
  ++s.generation;
}

bool Audio::IsOpen() { return State().open; }

bool Audio::CloseIfUnheard() {
  auto& s = State();
  if (!OnClock(s) || s.paused) return false;
  // Sounds whose time has run out since the last Pump must not count as playing. A looping sound
  // keeps the clock open.
  Pump();
  for (const auto& v : s.voices)
    if (v.playing) return false;
  Close();
  return true;
}

bool Audio::HasDevice() {
  auto& s = State();
  // The first request for sound opens the device. With output Silent it counts as open, so this
  // does not try again, and the answer is false.
  if (!s.open) Open();
  return Playing(s);
}

bool Audio::MixesSamples() { return State().context != nullptr; }

AudioOutput Audio::Output() { return State().output; }
std::string Audio::DeviceName() { return State().deviceName; }
uint64_t Audio::Generation() { return State().generation; }

void Audio::Pump() {
  auto& s = State();
  if (!OnClock(s)) return;
  const auto now = Clock::now();
  // After a long stall (debugger, sleep) the sounds move on by a second at most.
  const double elapsed = std::min(std::chrono::duration<double>(now - s.lastPump).count(), 1.0);
  // Moved forward even while paused, so paused time is never charged to a sound.
  s.lastPump = now;
  if (s.paused || elapsed <= 0) return;
  for (auto& v : s.voices) {
    if (!v.playing) continue;
    const ClockBuffer* b = FindClockBuffer(s, v.buffer);
    // The buffer is gone or empty. An empty one must not reach the fmod below, which has no result
    // for a length of 0.
    if (!b || b->frames == 0) {
      v.playing = false;
      continue;
    }
    // For example, 0.1 s at 44100 Hz and pitch 2 takes 8820 frames.
    v.framesLeft -= elapsed * b->frequency * v.pitch;
    if (v.framesLeft > 0) continue;
    // The overshoot carries into the next round: with 100 frames and -250 left, fmod gives -50 and
    // the loop goes on with 50.
    if (v.loop)
      v.framesLeft = static_cast<double>(b->frames) + std::fmod(v.framesLeft, static_cast<double>(b->frames));
    else
      v.playing = false;
  }
}

// Looks for a slot in order of least harm: a free one, a new one below MAX_VOICES, a held one
// whose sound is over, and last a sounding one of less importance. An empty handle means the new
// sound matters too little or there is no device.
Audio::Voice Audio::AcquireVoice(int priority) {
  if (!HasDevice()) return {};
  auto& s = State();
  // Brings the clock up to date, so that sounds already over are found as finished ones.
  Pump();
  int chosen = -1;
  for (size_t i = 0; i < s.voices.size() && chosen < 0; ++i)
    if (!s.voices[i].inUse) chosen = static_cast<int>(i);
  if (chosen < 0 && static_cast<int>(s.voices.size()) < MAX_VOICES) {
    ALuint source = 0;
    bool made = OnClock(s);
    if (!made) {
      // Clears an older error, so the check below sees only what alGenSources reports.
      alGetError();
      alGenSources(1, &source);
      made = alGetError() == AL_NO_ERROR;
    }
    if (made) {
      s.voices.push_back(VoiceSlot{});
      s.voices.back().source = source;
      chosen = static_cast<int>(s.voices.size()) - 1;
    }
  }
  // Every voice is held: take a finished one, else the least important one
  // that matters less than this sound.
  for (size_t i = 0; i < s.voices.size() && chosen < 0; ++i)
    if (!Sounding(s, s.voices[i])) chosen = static_cast<int>(i);
  if (chosen < 0) {
    // Starting from the new sound's own priority protects equals: a request of 128 against voices
    // of 100, 128 and 200 takes the 200, and against 100 and 128 gets nothing.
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
  ResetVoice(slot);
  slot.inUse = true;
  // The previous holder's handle stops matching here, so it cannot stop or change the new sound.
  ++slot.lease;
  slot.priority = priority;
  return Voice{chosen, slot.lease, s.generation};
}

bool Audio::HoldsVoice(const Voice& voice) { return Held(voice) != nullptr; }

void Audio::SetVoicePriority(const Voice& voice, int priority) {
  if (VoiceSlot* slot = Held(voice)) slot->priority = priority;
}

// False means only that the handle no longer holds a voice. Whatever the voice was playing is cut
// off first.
bool Audio::PlayOnVoice(const Voice& voice, unsigned buffer, float gain, float pitch, bool loop) {
  VoiceSlot* slot = Held(voice);
  if (!slot) return false;
  auto& s = State();
  StopVoice(*slot);
  slot->buffer = buffer;
  slot->pitch = pitch;
  slot->loop = loop;
  if (OnClock(s)) {
    const ClockBuffer* b = FindClockBuffer(s, buffer);
    // An unknown buffer leaves the voice held but not playing.
    slot->framesLeft = b ? static_cast<double>(b->frames) : 0;
    // A sound at pitch 0 never ends; one without samples ends at once.
    slot->playing = b && b->frames > 0;
    return true;
  }
  alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(slot->source, AL_GAIN, gain);
  alSourcef(slot->source, AL_PITCH, pitch);
  alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(slot->source);
  return true;
}

void Audio::SetVoiceGainAndPitch(const Voice& voice, float gain, float pitch) {
  VoiceSlot* slot = Held(voice);
  if (!slot) return;
  slot->pitch = pitch;
  // The clock has no gain to set; pitch alone matters there, as it decides how fast the frames run
  // out.
  if (!slot->source) return;
  alSourcef(slot->source, AL_GAIN, gain);
  alSourcef(slot->source, AL_PITCH, pitch);
}

void Audio::SetVoiceLoop(const Voice& voice, bool loop) {
  VoiceSlot* slot = Held(voice);
  if (!slot) return;
  slot->loop = loop;
  if (slot->source) alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Audio::ReleaseVoice(Voice& voice) {
  if (VoiceSlot* slot = Held(voice)) {
    StopVoice(*slot);
    slot->inUse = false;
    // Copies of the handle elsewhere become void too, not just the one cleared below.
    ++slot->lease;
  }
  voice = {};
}

bool Audio::IsVoicePlaying(const Voice& voice) {
  VoiceSlot* slot = Held(voice);
  if (!slot) return false;
  // The clock's answer is as of the last Pump. On a device, a paused source counts as not playing
  // here, unlike in Sounding.
  if (OnClock(State())) return slot->playing;
  ALint state = AL_STOPPED;
  alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

unsigned Audio::CreateBuffer(int channels, int frequency, const int16_t* samples, size_t sampleCount) {
  if (!HasDevice() || channels <= 0 || frequency <= 0) return 0;
  auto& s = State();
  if (OnClock(s)) {
    const unsigned id = s.nextClockBuffer++;
    // After the counter wraps around, 0 is skipped.
    if (s.nextClockBuffer == 0) s.nextClockBuffer = 1;
    // The samples of all channels are counted together, so 88200 stereo samples are 44100 frames,
    // one second at 44100 Hz. The samples themselves are not kept.
    s.clockBuffers.push_back(ClockBuffer{id, sampleCount / static_cast<size_t>(channels), frequency});
    return id;
  }
  if (!samples || sampleCount == 0) return 0;
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples,
               static_cast<ALsizei>(sampleCount * sizeof(int16_t)), frequency);
  // The name already exists when the upload fails, so it is given back before returning 0.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  s.buffers.push_back(id);
  return id;
}

bool Audio::IsBufferPlaying(unsigned buffer) {
  auto& s = State();
  if (!Playing(s)) return false;
  // Matters on the clock only, where a sound ends when Pump notices it.
  Pump();
  for (const auto& slot : s.voices)
    if (BufferOf(s, slot) == buffer && Sounding(s, slot)) return true;
  return false;
}

void Audio::DeleteBuffer(unsigned buffer) {
  auto& s = State();
  if (!Playing(s)) return;
  if (OnClock(s)) {
    // An unknown id stops here. Going on with 0 would match every voice without a buffer and take
    // it from its holder.
    if (!std::erase_if(s.clockBuffers, [buffer](const ClockBuffer& b) { return b.id == buffer; })) return;
  } else {
    auto it = std::find(s.buffers.begin(), s.buffers.end(), buffer);
    if (it == s.buffers.end()) return;
    s.buffers.erase(it);
  }
  // A stopped voice may still hold the buffer; the device refuses to
  // delete a buffer in use.
  for (auto& slot : s.voices) {
    if (BufferOf(s, slot) != buffer) continue;
    StopVoice(slot);
    slot.inUse = false;
    // The voice is taken from its holder as well, so the holder must acquire a new one to play
    // again.
    ++slot.lease;
  }
  if (s.context) {
    ALuint id = buffer;
    alDeleteBuffers(1, &id);
  }
}

float AudioListener::volume() { return State().volume; }

void AudioListener::SetVolume(float volume) {
  auto& s = State();
  // Kept even without a device, for Open to apply later.
  s.volume = std::clamp(volume, 0.f, 1.f);
  if (s.context) alListenerf(AL_GAIN, s.volume);
}

bool AudioListener::pause() { return State().paused; }

void AudioListener::SetPause(bool paused) {
  auto& s = State();
  if (s.paused == paused) return;
  Audio::Pump();  // the clock's sounds move up to the pause, not through it
  s.paused = paused;
  // Both functions are required, so the device is not paused here without a way to resume it.
  if (s.device && s.pauseDevice && s.resumeDevice) {
    if (paused) s.pauseDevice(s.device);
    else s.resumeDevice(s.device);
  }
  // If no Pump ran during the pause, the next one would otherwise charge the sounds up to a second
  // of it.
  if (!paused) s.lastPump = Clock::now();
}

}  // namespace engine
