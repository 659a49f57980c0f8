/*
 * Turns samples or WAV bytes into clips of 16-bit mono or stereo sound and lends them to the audio
 * device as buffers. Loading runs from file to decoder to Create, which checks the format. The
 * device buffer is made on first use and stamped with the device generation; under another
 * generation its id is dead and must not reach the device. A clip with a source gives its samples
 * back once the buffer exists and reads them again on demand.
 */
#include "engine/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "engine/audio.h"
#include "engine/log.h"

namespace engine {

namespace {
constexpr int MAX_FREQUENCY = 384000;
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
  if ((channels != 1 && channels != 2) || frequency <= 0 || frequency > MAX_FREQUENCY) {
    Log::Error("Sound " + Log::Quoted(name) + " has an unsupported format (" + std::to_string(channels) +
               " channels, " + std::to_string(frequency) + " Hz)");
    return nullptr;
  }
  // A dangling half frame would make the device refuse the whole buffer.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  std::shared_ptr<AudioClip> clip(new AudioClip);
  clip->name = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // Counted before the next line moves the vector away. It covers both channels: 1000 stereo
  // frames give 2000.
  clip->sampleCount_ = samples.size();
  clip->data_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    Log::Warning("Sound file " + Log::Quoted(path) + " not found");
    return nullptr;
  }
  Sint64 size = SDL_RWsize(rw);
  // SDL reports an unknown size as a negative number; the vector then stays empty and DecodeWav
  // logs the failure.
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  size_t read = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
  SDL_RWclose(rw);
  bytes.resize(read);
  return DecodeWav(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string());
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const void* data, size_t size, std::string_view name) {
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    Log::Error("Sound " + Log::Quoted(name) + " is empty or too large");
    return nullptr;
  }
  SDL_AudioSpec wavFormat{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 makes SDL close the stream itself, on failure too.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
    Log::Error("Sound " + Log::Quoted(name) + " could not be decoded: " + SDL_GetError());
    return nullptr;
  }
  int channels = wavFormat.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  // The rate is the same in and out, so only sample format and channel count change. The result is
  // negative on failure and 0 when nothing needs converting.
  int needed = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                                 static_cast<Uint8>(channels), wavFormat.freq);
  if (needed < 0) {
    Log::Error("Sound " + Log::Quoted(name) + " could not be converted: " + SDL_GetError());
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  std::vector<int16_t> samples;
  if (needed == 0) {
    samples.resize(length / sizeof(int16_t));
    std::memcpy(samples.data(), buffer, samples.size() * sizeof(int16_t));
  } else {
    // SDL converts in place, so the buffer needs room for the largest intermediate step: length
    // times len_mult.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::Error("Sound " + Log::Quoted(name) + " could not be converted: " + SDL_GetError());
      SDL_FreeWAV(buffer);
      return nullptr;
    }
    // len_cvt is the size after conversion: 1000 bytes of 8-bit mono become 2000 bytes, so 1000
    // samples.
    samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  }
  SDL_FreeWAV(buffer);
  return Create(std::string(name), channels, wavFormat.freq, std::move(samples));
}

AudioClip::~AudioClip() {
  // A buffer of an earlier generation went with its device, and its number may since belong to
  // another clip.
  if (buffer_ && bufferDevice_ == Audio::Generation()) Audio::DeleteBuffer(buffer_);
}

float AudioClip::length() const {
  // 66150 frames at 44100 Hz give 1.5 seconds, at pitch 1.
  return static_cast<float>(static_cast<double>(samples()) / frequency_);
}

int AudioClip::samples() const { return static_cast<int>(sampleCount_ / static_cast<size_t>(channels_)); }

const std::vector<int16_t>& AudioClip::data() const {
  if (data_.empty() && sampleCount_ > 0 && source_) {
    std::vector<int16_t> again = source_();
    // Another count would contradict sampleCount_, which length and buffer size rest on, so such
    // samples are dropped and the next call asks the source again.
    if (again.size() == sampleCount_) {
      data_ = std::move(again);
    } else {
      Log::Error("Sound " + Log::Quoted(name) + " could not be read again; it stays silent");
    }
  }
  return data_;
}

void AudioClip::SetSampleSource(SampleSource source) { source_ = std::move(source); }

void AudioClip::ReleaseSamples() {
  // Swapping with an empty vector frees the memory, which clear() would keep. Without a source
  // this is the only copy, so it stays.
  if (source_) std::vector<int16_t>().swap(data_);
}

unsigned AudioClip::BufferId() {
  if (!Audio::HasDevice()) return 0;
  ++uses_;
  if (buffer_ && bufferDevice_ == Audio::Generation()) return buffer_;
  buffer_ = 0;
  if (sampleCount_ == 0) return 0;
  // The clock needs only the length: the samples are not read for it.
  const bool mixed = Audio::MixesSamples();
  const std::vector<int16_t>* samples = mixed ? &data() : nullptr;
  if (samples && samples->empty()) return 0;
  const unsigned id = Audio::CreateBuffer(channels_, frequency_, samples ? samples->data() : nullptr, sampleCount_);
  if (!id) {
    Log::Error("Sound " + Log::Quoted(name) + " could not be given to the audio device");
    return 0;
  }
  buffer_ = id;
  bufferDevice_ = Audio::Generation();
  // Must follow CreateBuffer, since `samples` may point at data_, which this empties.
  ReleaseSamples();  // the device has its own copy now, or needs none
  return buffer_;
}

bool AudioClip::ReleaseBuffer() {
  if (!buffer_ || bufferDevice_ != Audio::Generation()) {
    buffer_ = 0;
    return false;
  }
  // DeleteBuffer detaches the buffer from its voices and would cut off a sound still playing,
  // hence the check first.
  if (!source_ || Audio::IsBufferPlaying(buffer_)) return false;
  Audio::DeleteBuffer(buffer_);
  buffer_ = 0;
  return true;
}

size_t AudioClip::BufferBytes() const {
  return buffer_ && bufferDevice_ == Audio::Generation() && Audio::MixesSamples() ? sampleCount_ * sizeof(int16_t) : 0;
}

}  // namespace engine
