#pragma once
// The audio device (OpenAL Soft), opened on first use. It never fails: on a
// machine without a sound card it falls back to a clock that runs each sound
// its course (sounds keep their timing, nobody hears them, nothing is mixed),
// and if even that is refused the game runs silent. Each case is one log line.
//
// Voices are the device's playing slots. At most MAX_VOICES play at once;
// when all are busy a new sound takes the voice of a finished one, else of
// the least important one that matters less than it (priority 0 is the most
// important, 256 the least), else it is not played.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class AudioOutput {
  Auto,    // the system's default device, then the clock, then silence
  Clock,   // no mixer: sounds run their course in real time, heard by nobody
           // (tests, machines without sound)
  Silent,  // no device at all; every call is a no-op
};

class Audio {
 public:
  static constexpr int MAX_VOICES = 64;

  // Opens the device (done lazily by any sound); a no-op when open already.
  static void Open(AudioOutput output = AudioOutput::Auto);
  // Stops every voice and closes the device; the next sound opens it again.
  static void Close();
  static bool IsOpen();
  // Closes the clock when nothing plays on it, so that a still game holds no
  // voices; the next sound opens it again, at no cost. A real device stays
  // open, since opening one takes long enough to delay a sound. True when it
  // closed.
  static bool CloseIfUnheard();
  // True when sounds really play on a device (system or clock).
  static bool HasDevice();
  // False on the clock, which needs a sound's length and not its samples.
  static bool MixesSamples();
  static AudioOutput Output();
  static std::string DeviceName();
  // Bumped at every open and close; buffers and voices of another
  // generation are gone.
  static uint64_t Generation();

  // Moves the clock's sounds along to the current time; does nothing for the
  // other outputs. Audio sources call it; cheap to call often.
  static void Pump();

  // For the audio layer (clips and sources).
  struct Voice {
    int index = -1;
    uint32_t lease = 0;
    uint64_t generation = 0;
  };
  static Voice AcquireVoice(int priority);
  // True while `voice` is still held (not taken by another sound, not gone
  // with a closed device).
  static bool HoldsVoice(const Voice& voice);
  static void SetVoicePriority(const Voice& voice, int priority);
  // Plays `buffer` on a held voice from its start; false if the voice is not held.
  static bool PlayOnVoice(const Voice& voice, unsigned buffer, float gain, float pitch, bool loop);
  static void SetVoiceGainAndPitch(const Voice& voice, float gain, float pitch);
  static void SetVoiceLoop(const Voice& voice, bool loop);
  // Stops it and gives it back; `voice` reads as empty afterwards.
  static void ReleaseVoice(Voice& voice);
  static bool IsVoicePlaying(const Voice& voice);
  // A buffer of 16-bit samples (`sampleCount` of them, interleaved); on the
  // clock `samples` may be null. 0 when the device refuses it.
  static unsigned CreateBuffer(int channels, int frequency, const int16_t* samples, size_t sampleCount);
  // True while a voice plays (or holds paused) the buffer.
  static bool IsBufferPlaying(unsigned buffer);
  // Detaches the buffer from every voice, then deletes it.
  static void DeleteBuffer(unsigned buffer);
};

// The ear of the scene: the master volume applies to every sound.
class AudioListener {
 public:
  static float volume();
  // 0 mutes, 1 is full volume; clamped to 0..1.
  static void SetVolume(float volume);
  static bool pause();
  // Pauses every sound (the app went to the background) or resumes them.
  static void SetPause(bool paused);
};

}  // namespace engine
