#pragma once
// The audio device (OpenAL Soft), opened on first use. It never fails: on a
// machine without a sound card it falls back to a device that mixes into
// nothing at real-time pace (sounds keep their timing, nobody hears them),
// and if even that is missing the game runs silent. Each case is one log line.
//
// Voices are the device's playing slots. At most MAX_VOICES play at once;
// when all are busy a new sound takes the voice of a finished one, else of
// the least important one that matters less than it (priority 0 is the most
// important, 256 the least), else it is not played.
#include <cstdint>
#include <string>

namespace engine {

enum class AudioOutput {
  Auto,      // the system's default device, then the loopback device, then silence
  Loopback,  // mixes into nothing at real-time pace (tests, machines without sound)
  Silent,    // no device at all; every call is a no-op
};

class Audio {
 public:
  static constexpr int MAX_VOICES = 64;

  // Opens the device (done lazily by any sound); a no-op when open already.
  static void Open(AudioOutput output = AudioOutput::Auto);
  // Stops every voice and closes the device; the next sound opens it again.
  static void Close();
  static bool IsOpen();
  // Closes the loopback device when nothing plays on it: nobody hears it,
  // and its mixer holds 8 MB (OpenAL Soft makes 256 voices whatever we ask).
  // The next sound opens it again. A real device stays open, since opening
  // one takes long enough to delay a sound. True when it closed.
  static bool CloseIfUnheard();
  // True when sounds really play on a device (system or loopback).
  static bool HasDevice();
  static AudioOutput Output();
  static std::string DeviceName();
  // Bumped at every open and close; buffers and voices of another
  // generation are gone.
  static uint64_t Generation();

  // Advances the loopback device to the current time; does nothing for the
  // other outputs. Audio sources call it; cheap to call often.
  static void Pump();

  // For the audio layer (clips and sources).
  struct Voice {
    int index = -1;
    uint32_t lease = 0;
    uint64_t generation = 0;
  };
  static Voice AcquireVoice(int priority);
  // The device's source for a voice still held, else 0.
  static unsigned SourceOf(const Voice& voice);
  static void SetVoicePriority(const Voice& voice, int priority);
  // Stops it and gives it back; `voice` reads as empty afterwards.
  static void ReleaseVoice(Voice& voice);
  static bool IsVoicePlaying(const Voice& voice);
  static void RegisterBuffer(unsigned buffer);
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
