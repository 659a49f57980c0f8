/*
 * Exercises audio from bytes to playback: WAV data built in memory is decoded into clips, clips
 * are played by sources attached to nodes, and the sources sound through whichever output is open.
 * The output, the master volume, the pause and the resource root are shared by the whole process,
 * so tests open what they need and put back what they changed. One group runs the same checks on
 * three outputs, while the device tests pin down where those outputs differ. Sounds last real
 * time, so clips are fractions of a second long and most endings are polled for.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 34 12. Shifting
// instead of copying memory makes the result independent of the host's byte order.
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xffff));
  Put16(s, static_cast<uint16_t>(v >> 16));
}

// A PCM WAV file: a sine tone of `seconds`, `bits` 8 or 16.
std::string MakeWav(float seconds, int frequency, int channels, int bits) {
  // The fraction of a frame is cut off: 0.1 s at 11025 Hz is 1102.5 frames and gives 1102, a clip
  // about 0.05 ms short. Length checks therefore allow a tolerance.
  int frames = static_cast<int>(seconds * static_cast<float>(frequency));
  std::string data;
  for (int i = 0; i < frames; ++i) {
    double v = std::sin(2 * 3.14159265 * 440 * i / frequency) * 0.5;
    for (int c = 0; c < channels; ++c) {
      // 8-bit WAV samples are unsigned with silence at 128, while 16-bit samples are signed with
      // silence at 0. At half amplitude the bytes stay between 64 and 191.
      if (bits == 8) data.push_back(static_cast<char>(static_cast<uint8_t>(128 + v * 127)));
      else Put16(data, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    }
  }
  std::string wav = "RIFF";
  // This size counts what follows the field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
  // the data chunk's header make 36, plus the samples.
  Put32(wav, static_cast<uint32_t>(36 + data.size()));
  wav += "WAVEfmt ";
  // 16 is the length of the format chunk for plain PCM, and the 1 that follows is the PCM format
  // tag.
  Put32(wav, 16);
  Put16(wav, 1);
  Put16(wav, static_cast<uint16_t>(channels));
  Put32(wav, static_cast<uint32_t>(frequency));
  // Bytes per second, then bytes per frame. For 44100 Hz stereo at 16 bits these are 176400 and 4.
  Put32(wav, static_cast<uint32_t>(frequency * channels * bits / 8));
  Put16(wav, static_cast<uint16_t>(channels * bits / 8));
  Put16(wav, static_cast<uint16_t>(bits));
  wav += "data";
  Put32(wav, static_cast<uint32_t>(data.size()));
  return wav + data;
}

// The clip is decoded from memory and has no file behind it, so tests using it need neither a
// folder nor a resource root.
AudioClipPtr Tone(float seconds) {
  std::string wav = MakeWav(seconds, 22050, 1, 16);
  return AudioClip::DecodeWav(wav.data(), wav.size(), "tone");
}

// Polls until `done` or the timeout; audio runs in real time.
template <typename F>
bool WaitFor(F done, double seconds = 3.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look catches a condition that came true during the final sleep.
  return done();
}

TEST(AudioClip, WavFilesDecodeToPcmWithTheirLength) {
  struct Case {
    float seconds;
    int frequency, channels, bits;
  } cases[] = {{0.5f, 22050, 1, 16}, {0.25f, 44100, 2, 16}, {1.0f, 8000, 1, 8}, {0.1f, 11025, 2, 8}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
    std::string wav = MakeWav(c.seconds, c.frequency, c.channels, c.bits);
    auto clip = AudioClip::DecodeWav(wav.data(), wav.size(), "t");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    // samples() counts frames, not single values: 0.25 s of stereo at 44100 Hz is 11025 samples
    // but 22050 entries in data().
    EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples() * c.channels));
  }
}

TEST(AudioClip, ADamagedWavGivesNothingAndOneLogLine) {
  std::string good = MakeWav(0.1f, 22050, 1, 16);
  // The three inputs are a RIFF header with no usable chunk, a file cut off inside its format
  // chunk (which runs up to byte 36), and no bytes at all.
  for (std::string bytes : {std::string("RIFF....WAVEjunk"), good.substr(0, 30), std::string()}) {
    Log::Capture capture;
    EXPECT_EQ(AudioClip::DecodeWav(bytes.data(), bytes.size(), "bad"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  }
  Log::Capture capture;
  EXPECT_EQ(AudioClip::LoadWavFile("/nonexistent/sound.wav"), nullptr);
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(AudioClip, LoadsByNameFromTheAssetsFolder) {
  std::string tmpl = (fs::temp_directory_path() / "nonogram-audio-XXXXXX").string();
  // mkdtemp writes the unique name over the X characters in place, so tmpl holds the real folder
  // from here on.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::create_directories(fs::path(tmpl) / "SFX");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anything loads the file.
  std::ofstream(fs::path(tmpl) / "SFX" / "fill-square.wav", std::ios::binary) << MakeWav(0.2f, 22050, 1, 16);
  Resources::SetRoot(tmpl);
  auto clip = Resources::LoadAudioClip("SFX/fill-square");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "fill-square");
  EXPECT_NEAR(clip->length(), 0.2f, 1e-3);
  // Asking again gives the same clip object, so the lookup is cached. The clip's name is the last
  // part of the path, without folder or extension.
  EXPECT_EQ(Resources::Load<AudioClip>("SFX/fill-square"), clip);
  // Its samples are read again when wanted, and go once a device has them.
  EXPECT_EQ(clip->MemoryBytes(), 0u) << "nothing held until it plays";
  const std::vector<int16_t> reference = AudioClip::LoadWavFile(fs::path(tmpl) / "SFX" / "fill-square.wav")->data();
  EXPECT_EQ(clip->data(), reference);
  Audio::Open(AudioOutput::Clock);
  EXPECT_NE(clip->BufferId(), 0u);
  EXPECT_EQ(clip->MemoryBytes(), 0u) << "the device holds them now";
  Audio::Close();
  Audio::Open(AudioOutput::Clock);
  EXPECT_NE(clip->BufferId(), 0u) << "read again for a new device";
  Audio::Close();
  // The root outlives the test, so it is reset before the folder it points to is deleted.
  Resources::SetRoot("");
  fs::remove_all(tmpl);
}

TEST(AudioClip, AFileThatChangedUnderneathStaysSilentWithOneLine) {
  std::string tmpl = (fs::temp_directory_path() / "nonogram-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path file = fs::path(tmpl) / "blip.wav";
  std::ofstream(file, std::ios::binary) << MakeWav(0.2f, 22050, 1, 16);
  Resources::SetRoot(tmpl);
  auto clip = Resources::LoadAudioClip("blip");
  ASSERT_NE(clip, nullptr);
  // The file now holds 2205 frames where 4410 were loaded. It is still a valid WAV, so what is
  // refused is the mismatch with the loaded clip, not a decoding error.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << MakeWav(0.1f, 22050, 1, 16);
  Log::Capture capture;
  EXPECT_TRUE(clip->data().empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be read again"));
  EXPECT_NEAR(clip->length(), 0.2f, 1e-3) << "the clip keeps what it was";
  Resources::SetRoot("");
  fs::remove_all(tmpl);
}

// Each output the game can end up with behaves the same for the caller.
class AudioOutputs : public ::testing::TestWithParam<AudioOutput> {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    // Closing first drops whatever output an earlier test left open, so the one under test starts
    // fresh.
    Audio::Close();
    Audio::Open(GetParam());
  }
  void TearDown() override {
    FrameLoop::InitForTests();  // destroys the nodes, and so the sources
    Audio::Close();
    // The master volume survives closing the output, so a test that muted it would otherwise mute
    // the ones after it.
    AudioListener::SetVolume(1);
  }
  // On the silent output a source does not report playing even right after Play, so expectations
  // compare with this instead of with true.
  bool Sounds() const { return GetParam() != AudioOutput::Silent; }
};

TEST_P(AudioOutputs, PlayStopAndAClipThatEnds) {
  ASSERT_EQ(Audio::HasDevice(), Sounds());
  auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(0.15f));
  source->Play();
  EXPECT_EQ(source->isPlaying(), Sounds());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  EXPECT_TRUE(WaitFor([&] { return !source->isPlaying(); })) << "a 0.15 s clip must end";
}

TEST_P(AudioOutputs, OneShotsOverlapOnOneSource) {
  auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
  auto shortClip = Tone(0.1f), longClip = Tone(0.4f);
  source->PlayOneShot(longClip);
  source->PlayOneShot(shortClip, 0.5f);
  source->PlayOneShot(shortClip);
  EXPECT_EQ(source->isPlaying(), Sounds());
  if (Sounds()) {
    // The short ones end while the long one still sounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // 200 ms lies between the 0.1 s and 0.4 s clips. Running a frame here checks that the end of
    // the short sounds does not take the long one with it.
    FrameLoop::RunFrame();
    EXPECT_TRUE(source->isPlaying());
  }
  EXPECT_TRUE(WaitFor([&] { return !source->isPlaying(); }));
  source->PlayOneShot(longClip);
  source->Stop();  // stops one-shots as well
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioOutputs, ALoopingClipKeepsPlayingUntilItsSourceGoes) {
  Node* node = Node::Create("speaker");
  auto* source = node->AddComponent<AudioSource>();
  source->SetClip(Tone(0.05f));
  source->SetLoop(true);
  source->SetPitch(1.5f);
  source->SetVolume(0.5f);
  source->Play();
  // At pitch 1.5 the 0.05 s clip lasts about 33 ms, so this wait spans some six rounds. Without
  // looping the source would be quiet by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(source->isPlaying(), Sounds());
  node->SetActive(false);  // a disabled source is silent
  EXPECT_FALSE(source->isPlaying());
  Log::Capture capture;
  source->Play();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "disabled audio source"));
  Node::DestroyImmediate(node);
}

TEST_P(AudioOutputs, PlayOnAwakeStartsTheClipWhenEnabled) {
  Node* node = Node::Create("speaker");
  // The node is inactive before the source is added, so the clip and the flag are both set by the
  // time activation enables the source and starts it.
  node->SetActive(false);
  auto* source = node->AddComponent<AudioSource>();
  source->SetClip(Tone(0.3f));
  source->SetPlayOnAwake(true);
  EXPECT_FALSE(source->isPlaying());
  node->SetActive(true);
  EXPECT_EQ(source->isPlaying(), Sounds());
}

TEST_P(AudioOutputs, MoreImportantSoundsTakeTheVoicesOfLessImportantOnes) {
  auto clip = Tone(0.05f);
  std::vector<AudioSource*> background;
  // Fills every voice with looping sounds, which free none by themselves. A lower number means
  // more important: 250 finds no voice to take from the 200s, while 0 takes exactly one and leaves
  // MAX_VOICES - 1 of them.
  for (int i = 0; i < Audio::MAX_VOICES; ++i) {
    auto* s = Node::Create("loop")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->SetPriority(200);
    s->Play();
    background.push_back(s);
  }
  auto* unimportant = Node::Create("unimportant")->AddComponent<AudioSource>();
  unimportant->SetPriority(250);
  unimportant->PlayOneShot(clip);
  EXPECT_FALSE(unimportant->isPlaying()) << "no voice is less important than it";

  auto* important = Node::Create("important")->AddComponent<AudioSource>();
  important->SetPriority(0);
  important->SetClip(clip);
  important->SetLoop(true);
  important->Play();
  EXPECT_EQ(important->isPlaying(), Sounds());
  int stillPlaying = 0;
  for (auto* s : background) stillPlaying += s->isPlaying() ? 1 : 0;
  EXPECT_EQ(stillPlaying, Sounds() ? Audio::MAX_VOICES - 1 : 0);
}

TEST_P(AudioOutputs, MasterVolumeIsClampedAndKeptAcrossReopening) {
  AudioListener::SetVolume(2);
  EXPECT_EQ(AudioListener::volume(), 1.f);
  AudioListener::SetVolume(0);
  auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
  source->PlayOneShot(Tone(0.1f));
  EXPECT_EQ(source->isPlaying(), Sounds()) << "muted sounds still run";
  // The source outlives the output it played on. It loses its sound but can play again after
  // reopening, and the volume of 0 carries over.
  Audio::Close();
  Audio::Open(GetParam());
  EXPECT_EQ(AudioListener::volume(), 0.f);
  EXPECT_FALSE(source->isPlaying()) << "closing the device stops everything";
  source->PlayOneShot(Tone(0.1f));
  EXPECT_EQ(source->isPlaying(), Sounds());
}

INSTANTIATE_TEST_SUITE_P(Output, AudioOutputs,
                         ::testing::Values(AudioOutput::Auto, AudioOutput::Clock, AudioOutput::Silent),
                         [](const auto& info) {
                           // The label becomes the end of the test's name, as in
                           // Output/AudioOutputs.OneShotsOverlapOnOneSource/Clock. GoogleTest
                           // requires labels to be unique and made of letters, digits or
                           // underscores.
                           switch (info.param) {
                             case AudioOutput::Auto: return std::string("NullDriver");
                             case AudioOutput::Clock: return std::string("Clock");
                             case AudioOutput::Silent: return std::string("Silent");
                           }
                           return std::string();
                         });

TEST(AudioDevice, OpensLazilyAndLogsOneLine) {
  FrameLoop::InitForTests();
  Audio::Close();
  // Capturing starts after the close, so the single line expected below comes from the first play
  // opening the output.
  Log::Capture capture;
  EXPECT_FALSE(Audio::IsOpen());
  auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
  source->PlayOneShot(Tone(0.05f));
  EXPECT_TRUE(Audio::IsOpen());
  EXPECT_EQ(capture.Lines().size(), 1u);
  FrameLoop::InitForTests();
  Audio::Close();
}

// A machine without a sound card: run this test again in a fresh process in
// which OpenAL finds no backend at all.
TEST(AudioDevice, WithoutASoundCardSoundsStillRunTheirCourse) {
  // The variable tells the two roles apart: the parent finds it unset, starts the child and judges
  // its exit status, while the child finds it set and runs the checks below.
  if (!std::getenv("NONOGRAM_TEST_NO_SOUND_CARD")) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv("NONOGRAM_TEST_NO_SOUND_CARD", "1", 1);
      setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
      execl("/proc/self/exe", "nonogram_tests", "--gtest_filter=AudioDevice.WithoutASoundCard*", nullptr);
      // Reached only if execl fails. _exit skips the exit handlers copied from the parent, and 127
      // makes the parent's status check fail.
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status, so this must hold before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the test failed in the child process";
    return;
  }
  FrameLoop::InitForTests();
  Log::Capture capture;
  Audio::Open();
  EXPECT_EQ(Audio::Output(), AudioOutput::Clock);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "No audio device could be opened"));
  EXPECT_EQ(capture.Lines().size(), 1u);
  auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
  source->PlayOneShot(Tone(0.1f));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(Audio::CloseIfUnheard()) << "not while a sound plays";
  EXPECT_TRUE(WaitFor([&] { return !source->isPlaying(); }));
  // Quiet: the clock nobody hears closes, and the next sound brings it back
  // without asking for a sound card again or saying so twice.
  EXPECT_TRUE(Audio::CloseIfUnheard());
  EXPECT_FALSE(Audio::IsOpen());
  // Playing reopens the output on demand. The line count below stays at 1, so the fallback to the
  // clock is remembered and not announced again.
  source->PlayOneShot(Tone(0.1f));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Audio::Output(), AudioOutput::Clock);
  EXPECT_EQ(capture.Lines().size(), 1u);
  FrameLoop::InitForTests();
  Audio::Close();
}

TEST(AudioDevice, OnlyAQuietClockCloses) {
  FrameLoop::InitForTests();
  Audio::Close();
  auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(0.05f));
  source->SetLoop(true);
  Audio::Open(AudioOutput::Clock);
  source->Play();
  EXPECT_FALSE(Audio::CloseIfUnheard()) << "a looping sound keeps it";
  source->Stop();
  EXPECT_TRUE(Audio::CloseIfUnheard());
  Audio::Open(AudioOutput::Silent);
  // The result says whether something was closed, so false covers both a busy clock and an output
  // that this call does not close.
  EXPECT_FALSE(Audio::CloseIfUnheard()) << "no device: nothing to close";
  Audio::Close();
  Audio::Open(AudioOutput::Auto);  // the null driver here: a device that would take time to open again
  EXPECT_FALSE(Audio::CloseIfUnheard());
  EXPECT_TRUE(Audio::IsOpen());
  FrameLoop::InitForTests();
  Audio::Close();
}

// What a cached sound holds on a device that stays open: its buffer while it
// plays or was played lately, nothing once it has been still.
TEST(AudioDevice, CachedSoundsGiveTheirBuffersBackOnlyWhenNothingPlaysThem) {
  std::string tmpl = (fs::temp_directory_path() / "nonogram-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  std::ofstream(fs::path(tmpl) / "hum.wav", std::ios::binary) << MakeWav(0.05f, 22050, 1, 16);
  Resources::SetRoot(tmpl);
  FrameLoop::InitForTests();
  Audio::Close();
  Audio::Open(AudioOutput::Auto);  // the null driver here: stays open, like a real device
  auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
  auto clip = Resources::LoadAudioClip("hum");
  ASSERT_NE(clip, nullptr);
  // Copied before the buffer comes and goes, to prove later that the samples read again are the
  // same. 0.05 s is 1102 samples, or 2204 bytes in the buffer.
  const std::vector<int16_t> samples = clip->data();
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  ASSERT_TRUE(source->isPlaying());
  EXPECT_EQ(Resources::SoundCacheFigures().buffers, 1u);
  EXPECT_EQ(Resources::SoundCacheFigures().bufferBytes, samples.size() * sizeof(int16_t));
  // The arguments are the caller's time and how many seconds a sound must have been still.
  // Stillness counts from the last call that found the sound in use, here at 100, not from Stop:
  // 105 gives 5 s and keeps the buffer, 111 gives 11 s and releases it.
  Resources::ReleaseIdleSounds(100, 0);
  EXPECT_EQ(Resources::SoundCacheFigures().buffers, 1u) << "a playing sound keeps its buffer";
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  Resources::ReleaseIdleSounds(105, 10);
  EXPECT_EQ(Resources::SoundCacheFigures().buffers, 1u) << "still for 5 s of the caller's clock";
  Resources::ReleaseIdleSounds(111, 10);
  EXPECT_EQ(Resources::SoundCacheFigures().buffers, 0u) << "still for 11 s";
  EXPECT_EQ(clip->MemoryBytes(), 0u);
  source->Play();
  EXPECT_TRUE(source->isPlaying()) << "read again for the next play";
  EXPECT_EQ(Resources::SoundCacheFigures().buffers, 1u);
  EXPECT_EQ(clip->data(), samples);
  Resources::ReleaseIdleSounds(120, 10);
  EXPECT_EQ(Resources::SoundCacheFigures().buffers, 1u) << "played again since the last look";
  source->Stop();
  // With a limit of 0, one second after the last look is enough, as long as nothing is playing the
  // sound.
  Resources::ReleaseIdleSounds(121, 0);
  EXPECT_EQ(Resources::SoundCacheFigures().buffers, 0u) << "the idle release: every sound not playing";
  FrameLoop::InitForTests();
  Audio::Close();
  Resources::SetRoot("");
  fs::remove_all(tmpl);
}

// The clock mixes nothing: a sound lasts its length over its pitch, a pause
// of the app holds it, and a clip hands it no samples.
TEST(AudioDevice, OnTheClockASoundLastsItsLengthOverItsPitchAndAPauseHoldsIt) {
  FrameLoop::InitForTests();
  Audio::Close();
  Audio::Open(AudioOutput::Clock);
  EXPECT_FALSE(Audio::MixesSamples());
  auto* normal = Node::Create("normal")->AddComponent<AudioSource>();
  auto* slow = Node::Create("slow")->AddComponent<AudioSource>();
  auto* paused = Node::Create("paused")->AddComponent<AudioSource>();
  slow->SetPitch(0.01f);  // a hundred times its 0.2 s
  normal->PlayOneShot(Tone(0.2f));
  slow->PlayOneShot(Tone(0.2f));
  EXPECT_TRUE(normal->isPlaying());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(normal->isPlaying()) << "0.2 s long, 0.3 s ago";
  EXPECT_TRUE(slow->isPlaying());
  paused->PlayOneShot(Tone(0.2f));
  AudioListener::SetPause(true);
  // The pause is longer than the 0.2 s clip, so the sound would have ended by now if its time had
  // kept running.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(paused->isPlaying()) << "held while the app is away";
  EXPECT_FALSE(Audio::CloseIfUnheard()) << "not while paused";
  AudioListener::SetPause(false);
  EXPECT_TRUE(WaitFor([&] { return !paused->isPlaying(); }));
  // At this pitch the sound would run for about 20 s and keep the clock from closing.
  slow->Stop();
  EXPECT_TRUE(Audio::CloseIfUnheard());
  FrameLoop::InitForTests();
  Audio::Close();
}

TEST(AudioDevice, AClipOutlivingTheDeviceIsHarmless) {
  auto clip = Tone(0.05f);
  Audio::Open(AudioOutput::Clock);
  EXPECT_NE(clip->BufferId(), 0u);
  Audio::Close();
  Audio::Open(AudioOutput::Clock);
  EXPECT_NE(clip->BufferId(), 0u) << "made again for the new device";
  Audio::Close();
  // The clip is destroyed with no output open, so releasing it must not depend on the device that
  // held its buffer.
  clip.reset();
}

}  // namespace
