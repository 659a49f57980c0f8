#pragma once
// A sound held in memory as 16-bit PCM (mono or stereo). The sample data is
// kept so that the clip can be handed to the audio device whenever that
// opens; a clip works (length, name) without any device.
#include <cstddef>
#include <cstdint>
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
  const std::vector<int16_t>& data() const { return data_; }

  // The device's buffer for this clip, made on first use; 0 when silent.
  // For the audio layer.
  unsigned BufferId();

 private:
  AudioClip() = default;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<int16_t> data_;
  unsigned buffer_ = 0;
  uint64_t bufferDevice_ = 0;  // device generation the buffer belongs to
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
