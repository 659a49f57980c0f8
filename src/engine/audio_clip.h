#pragma once
// A sound held in memory as 16-bit PCM (mono or stereo). The sample data is
// kept so that the clip can be handed to the audio device whenever that
// opens; a clip works (length, name) without any device. A clip with a
// sample source (a shipped file) holds its samples only until the device
// has them, and makes them again for a device opened later.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Interleaved samples; channels 1 or 2, frequency in Hz.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<int16_t> samples);
  // Any WAV that SDL reads (PCM 8/16/32-bit, float, ADPCM); more than two
  // channels are mixed down to stereo. Null and one log line on failure.
  static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path);
  static std::shared_ptr<AudioClip> DecodeWav(const void* data, size_t size, std::string_view name);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  std::string name;

  float length() const;  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int samples() const;   // frames (one sample per channel)
  // Made again from the source when given back; empty if that fails.
  const std::vector<int16_t>& data() const;

  // Makes the same samples again (same channels, rate and length), else
  // returns none. Set: the samples go once the device holds them.
  using SampleSource = std::function<std::vector<int16_t>()>;
  void SetSampleSource(SampleSource source);
  // Gives the samples back now when a source can make them again.
  void ReleaseSamples();
  // Bytes held for the samples.
  size_t MemoryBytes() const { return data_.capacity() * sizeof(int16_t); }

  // The device's buffer for this clip, made on first use; 0 when silent.
  // For the audio layer; each call counts as a use.
  unsigned BufferId();
  // Gives the device's buffer back when the samples can be made again and no
  // voice is playing it; the next play makes it again. True when it went.
  bool ReleaseBuffer();
  // Bytes the device holds for this clip (0 when it holds none).
  size_t BufferBytes() const;
  // How many times the clip was handed to the device: a caller with its own
  // clock tells a clip unused for a while by this not moving.
  uint64_t Uses() const { return uses_; }

 private:
  AudioClip() = default;
  int channels_ = 1;
  int frequency_ = 44100;
  size_t sampleCount_ = 0;  // of data_, also while given back
  mutable std::vector<int16_t> data_;
  SampleSource source_;
  unsigned buffer_ = 0;
  uint64_t bufferDevice_ = 0;  // device generation the buffer belongs to
  uint64_t uses_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
