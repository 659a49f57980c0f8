/*
 * Follows a sound from its id to the audio sources and haptic pulses that come of it. The fixture
 * puts a small list in place as the shared one and creates one SFX; the static play calls find
 * both by themselves, look the id up and use either the shared source or a new one. Further tests
 * cover the components that play sounds for buttons and toggles, and the reading of the list from
 * JSON. List and SFX are shared state, so tests that put in a list take it out again at the end.
 */
#include "ui/sfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "economy/fresh_store.h"
#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "haptics_recorder.h"
#include "ui/sfx_button.h"
#include "ui/sfx_items.h"
#include "ui/sfx_list.h"
#include "ui/sfx_player_helper.h"
#include "ui/sfx_player_helper_toggle.h"
#include "temp_dir.h"

using engine::AudioSource;
using engine::FrameLoop;
using engine::HapticPulse;
using engine::Node;

namespace {

engine::AudioClipPtr Clip(const std::string& name, float seconds) {
  // The samples are silence, only the length matters: 0.2 s at 22050 samples per second are 4410.
  return engine::AudioClip::Create(name, 1, 22050, std::vector<int16_t>(static_cast<size_t>(seconds * 22050), 0));
}

SFXList::SFXListItem Item(std::string name, float seconds, AudioSourceSettings settings = {},
                          HapticsManager::Mode vibration = HapticsManager::Mode::None) {
  // A length of 0 stands for an entry without a clip.
  return {name, seconds > 0 ? Clip(name, seconds) : nullptr, settings, vibration};
}

class SFXTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    FrameLoop::InitForTests();
    auto list = std::make_shared<SFXList>();
    // One entry for each path: plain, with its own volume and pitch, looping, with a pulse,
    // without a clip, and a name that occurs twice.
    list->sfxList = {
        Item("fill-square", 0.2f),
        Item("high", 0.2f, {0.5f, 1.2f, false, false}),
        Item("loop", 0.3f, {1, 1, true, false}),
        Item("success", 0.2f, {}, HapticsManager::Mode::Success),
        Item("silent", 0),
        Item("fill-square", 0.9f),  // a later duplicate is never found
    };
    SFXList::SetInstance(list);
    sfxNode = Node::Create("SFX");
    sfx = sfxNode->AddComponent<SFX>();
  }
  void TearDown() override {
    FrameLoop::InitForTests();
    // Takes the list out again, so that a later test can't play from this one.
    SFXList::SetInstance(nullptr);
    FreshStoreTest::TearDown();
  }

  // The sources made for single plays, newest last. The shared source is not among them.
  std::vector<AudioSource*> Sources() const { return sfx->PlaySources(); }
  // Needs at least one such source: on an empty list back() has no element to return.
  float LastPitch() const { return Sources().back()->pitch(); }

  HapticsGuard haptics;
  Node* sfxNode = nullptr;
  SFX* sfx = nullptr;
};

TEST_F(SFXTest, PlainSoundsShareOneSourceAsOneShots) {
  SFX::Play("fill-square");
  SFX::Play("fill-square");
  ASSERT_TRUE(sfx->defaultSource);
  EXPECT_EQ(sfx->defaultSource->node(), sfxNode);
  EXPECT_EQ(sfx->defaultSource->volume(), 1.0f);
  EXPECT_EQ(sfx->defaultSource->pitch(), 1.0f);
  // Two plays, yet no source of their own: both went through the shared one.
  EXPECT_TRUE(Sources().empty());
}

TEST_F(SFXTest, OwnPitchOrNotSharingGetsAFreshTopPrioritySource) {
  // Pitch belongs to a source and not to a single one-shot, so a pitch other than 1 needs its own
  // source even where sharing is allowed.
  struct Case {
    const char* what;
    const char* id;
    bool useDefault;
    std::optional<float> pitch;
    float expectedPitch, expectedVolume;
  };
  const Case cases[] = {
      {"entry pitch 1.2, sharing asked for", "high", true, std::nullopt, 1.2f, 0.5f},
      {"pitch 1, not sharing", "fill-square", false, std::nullopt, 1.0f, 1.0f},
      {"pitch passed in", "fill-square", true, 1.5f, 1.5f, 1.0f},
      {"pitch passed in overrides the entry's", "high", true, 0.8f, 0.8f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No time passes between the cases, so the sources of earlier ones are still there and only
    // the growth by one is checked.
    const size_t before = Sources().size();
    SFX::Play(c.id, c.useDefault, c.pitch);
    ASSERT_EQ(Sources().size(), before + 1);
    AudioSource* source = Sources().back();
    // A pitch passed in replaces that of the entry: 0.8 for "high" stays 0.8 and is not multiplied
    // by 1.2 to 0.96. The volume still comes from the entry.
    EXPECT_EQ(source->pitch(), c.expectedPitch);
    EXPECT_EQ(source->volume(), c.expectedVolume);
    EXPECT_EQ(source->priority(), 0);
    EXPECT_EQ(source->clip(), SFXList::Instance()->Get(c.id).clip);
  }
}

TEST_F(SFXTest, APlaySourceGoesAFifthOfASecondAfterItsClipAndALoopStaysWithTheSFXNode) {
  SFX::Play("fill-square", false);  // 0.2 s clip: removed at 0.3 s
  // A loop needs its own source: on the shared one it would be a one-shot.
  SFX::Play("loop", false);
  ASSERT_EQ(Sources().size(), 2u);
  AudioSource* looping = Sources()[1];
  EXPECT_TRUE(looping->loop());
  // The two checks are at 0.25 s and 0.35 s, on either side of the removal at 0.3 s.
  FrameLoop::RunSeconds(0.25f);
  EXPECT_EQ(Sources().size(), 2u);
  FrameLoop::RunSeconds(0.1f);
  ASSERT_EQ(Sources().size(), 1u);
  EXPECT_EQ(Sources()[0], looping);
  // More than sixteen rounds of the 0.3 s clip: a loop has no time at which it would be removed.
  FrameLoop::RunSeconds(5);
  EXPECT_EQ(Sources().size(), 1u);
  // Without an audio device nothing really plays, so then it is enough that the source still
  // exists.
  EXPECT_TRUE(looping->isPlaying() || !engine::Audio::HasDevice());
  engine::Ref<AudioSource> ref = looping;
  Node::Destroy(sfxNode);
  // Destroy takes effect with the frame, so the reference is checked only after one has run.
  FrameLoop::RunFrame();
  EXPECT_FALSE(ref);
}

TEST_F(SFXTest, ALoopingEntryPlayedPlainlyStillLoopsOnItsOwnSource) {
  SFX::Play("loop");  // pitch 1, sharing allowed: a one-shot would play it once
  ASSERT_EQ(Sources().size(), 1u);
  AudioSource* looping = Sources()[0];
  EXPECT_TRUE(looping->loop());
  // The shared source may be missing altogether or exist without playing; both are fine.
  EXPECT_FALSE(sfx->defaultSource && sfx->defaultSource->isPlaying());
  FrameLoop::RunSeconds(3);
  ASSERT_EQ(Sources().size(), 1u);
  EXPECT_EQ(Sources()[0], looping);
}

TEST_F(SFXTest, ASlowedSoundIsNotCutOffBeforeItsClipHasPlayed) {
  struct Case {
    float pitch;
    float stillThereAt, goneAt;  // seconds after the play, for a 0.2 s clip
  };
  const Case cases[] = {
      {0.5f, 0.45f, 0.55f},  // plays 0.4 s, goes at 0.5 s
      {1.0f, 0.25f, 0.35f},
      {2.0f, 0.25f, 0.35f},  // ends early; the source still goes at length + 0.1 s
  };
  // The figures follow from the longer of clip length and played time, plus 0.1 s. At pitch 0.5
  // that is 0.2 / 0.5 + 0.1 = 0.5 s. At pitch 2 the sound lasts 0.1 s, but the clip length of 0.2
  // s counts and gives 0.3 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    SFX::Play("fill-square", false, c.pitch);
    // Exactly one, because each case runs on until its own source is gone.
    ASSERT_EQ(Sources().size(), 1u);
    FrameLoop::RunSeconds(c.stillThereAt);
    EXPECT_EQ(Sources().size(), 1u);
    FrameLoop::RunSeconds(c.goneAt - c.stillThereAt);
    EXPECT_TRUE(Sources().empty());
  }
}

TEST_F(SFXTest, TheEntrysPulseGoesWithTheSoundAndHonoursTheHapticsSwitch) {
  SFX::Play("success");
  SFX::Play("fill-square");
  // One pulse for two plays: the entry of "fill-square" has vibration None and sends nothing.
  EXPECT_EQ(haptics.record.pulses, (std::vector<SentPulse>{{HapticPulse::Success, true}}));
  GameSettings::SetHapticsOn(false);
  SFX::Play("success");
  EXPECT_EQ(haptics.record.pulses.size(), 1u);
}

TEST_F(SFXTest, UnknownIdsAndEntriesWithoutAClipWarnAndPlayNothing) {
  engine::Log::Capture capture;
  SFX::Play("nope");
  SFX::Play("silent");
  SFX::PlayIncreasingPitch("nope");
  SFX::Play("button");  // the button binding's default id is not a sound
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Clip nope not found"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Clip silent not found"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Clip button not found"));
  // Four calls, four warnings: "nope" counts twice, once for each way of playing it.
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 4u);
  // The shared source is made only when a sound needs it, so failed plays leave none behind.
  EXPECT_FALSE(sfx->defaultSource);
  EXPECT_TRUE(Sources().empty());
  EXPECT_TRUE(haptics.record.pulses.empty());
}

TEST_F(SFXTest, WithoutAnSFXInTheSceneNothingPlays) {
  // Removed at once, so that the calls below already find no instance without a frame in between.
  Node::DestroyImmediate(sfxNode);
  engine::Log::Capture capture;
  SFX::Play("fill-square");
  SFX::PlayIncreasingPitch("fill-square");
  // One line for each call, and no other: the missing SFX is noticed before the list is asked.
  ASSERT_EQ(capture.Lines().size(), 2u);
  for (auto& line : capture.Lines()) EXPECT_EQ(line.text, "No SFX instance in the scene");
}

TEST_F(SFXTest, ASecondSFXWarnsAndStaysUnregistered) {
  engine::Log::Capture capture;
  Node* second = Node::Create("SFX 2");
  second->AddComponent<SFX>();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Multiple SFX instances in the scene"));
  EXPECT_EQ(SFX::Instance(), sfx);
  // The first one gone, a new one registers.
  Node::DestroyImmediate(sfxNode);
  // The second SFX does not move up when the first one goes; only one created afterwards
  // registers.
  EXPECT_EQ(SFX::Instance(), nullptr);
  auto* third = Node::Create("SFX 3")->AddComponent<SFX>();
  EXPECT_EQ(SFX::Instance(), third);
}

TEST_F(SFXTest, QuickTapsRiseInPitchAndAPauseStartsOver) {
  std::vector<float> pitches;
  for (int i = 0; i < 10; ++i) {
    SFX::PlayIncreasingPitch("fill-square");
    // Read right after the tap: the source is gone after 0.3 s, before the next tap at 0.5 s.
    pitches.push_back(LastPitch());
    FrameLoop::RunSeconds(0.5f);
  }
  // Each tap multiplies by 1.01, starting with the plain pitch: the first has 1.0, the tenth
  // 1.01⁹, about 1.094.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(pitches[i], std::pow(1.01f, static_cast<float>(i)), 1e-5) << i;
  EXPECT_NEAR(pitches[2], 1.0201f, 1e-6);
  // Rising pitch always plays on its own source, never the shared one.
  EXPECT_FALSE(sfx->defaultSource && sfx->defaultSource->isPlaying());

  FrameLoop::RunSeconds(2.0f);  // 2.5 s since the last tap
  SFX::PlayIncreasingPitch("fill-square");
  EXPECT_EQ(LastPitch(), 1.0f);

  // One tracker per id, starting at the entry's pitch.
  SFX::PlayIncreasingPitch("high");
  EXPECT_FLOAT_EQ(LastPitch(), 1.2f);
  SFX::PlayIncreasingPitch("high");
  EXPECT_FLOAT_EQ(LastPitch(), 1.2f * 1.01f);
  // Trackers stand in the order of first use, and the pause reset the one of "fill-square" instead
  // of adding another. The limit of "high" is its own pitch plus one, 1.2 + 1 = 2.2.
  ASSERT_EQ(sfx->pitchCalls.size(), 2u);
  EXPECT_EQ(sfx->pitchCalls[1].sfxId(), "high");
  EXPECT_FLOAT_EQ(sfx->pitchCalls[1].maxPitch, 2.2f);
}

TEST_F(SFXTest, RisingPitchIsCappedAtTheEntrysPitchPlusOne) {
  SFX::PitchCall call("fill-square");
  std::vector<float> pitches;
  for (int i = 0; i < 72; ++i) pitches.push_back(call.GetPitch());
  // 1.01⁶⁹ is about 1.987 and still below the limit; 1.01⁷⁰ would be about 2.007 and is cut to 2.
  EXPECT_LT(pitches[69], 2.0f);  // the 70th tap
  EXPECT_EQ(pitches[70], 2.0f);  // the 71st on
  EXPECT_EQ(pitches[71], 2.0f);
  call.Reset();
  EXPECT_EQ(call.count, 0);
  EXPECT_EQ(call.GetCurrentPitch(), 1.0f);
  EXPECT_EQ(call, SFX::PitchCall("fill-square"));
  EXPECT_FALSE(call == SFX::PitchCall("cross-squares"));
  // The hash is that of the id alone, so a tracker keeps its hash while its count goes up.
  EXPECT_EQ(std::hash<SFX::PitchCall>{}(call), std::hash<std::string>{}("fill-square"));
}

TEST_F(SFXTest, CallsAreLoggedInADevelopmentBuildWhenTheListAsksForIt) {
  for (bool dev : {true, false}) {
    engine::Application::SetDevelopmentBuild(dev);
    SFXList::Instance()->logCalls = true;
    engine::Log::Capture capture;
    SFX::Play("fill-square");
    // The list asks for logging in both rounds; only the kind of build decides here.
    EXPECT_EQ(capture.Contains("called: fill-square"), dev);
  }
  engine::Application::ResetForTests();
}

TEST_F(SFXTest, BindingComponentsPlayTheirSounds) {
  Node* b = Node::Create("Button");
  auto* button = b->AddComponent<engine::Button>();
  auto* binding = b->AddComponent<SFXButton>();
  // Set after the component was added, so the binding has to read the id at the press.
  binding->sfxId = "high";
  button->Press();
  EXPECT_EQ(Sources().size(), 1u);

  Node* t = Node::Create("Toggle");
  auto* toggle = t->AddComponent<engine::Toggle>();
  auto* toggleSounds = t->AddComponent<SFXPlayerHelperToggle>();
  toggleSounds->on = "high";
  toggleSounds->off = "success";
  toggle->SetIsOn(true);
  EXPECT_EQ(Sources().size(), 2u);
  toggle->SetIsOn(false);
  // "success" goes through the shared source and adds nothing to Sources(), so its pulse is the
  // proof that it was played.
  EXPECT_EQ(haptics.record.pulses.size(), 1u);

  t->AddComponent<SFXPlayerHelper>()->Play("high");
  EXPECT_EQ(Sources().size(), 3u);

  // A binding that is gone stops listening.
  engine::Component::Destroy(toggleSounds);
  FrameLoop::RunFrame();
  // The toggle was off, so this is a real change that a binding still listening would answer with
  // a fourth source. The one frame before is too short for the three existing ones to expire.
  toggle->SetIsOn(true);
  EXPECT_EQ(Sources().size(), 3u);
}

TEST_F(SFXTest, TheListIsFoundByExactName) {
  const SFXList& list = *SFXList::Instance();
  // 0.2 s and not 0.9 s: of two entries with the same name the first is found.
  EXPECT_FLOAT_EQ(list.Get("fill-square").clip->length(), 0.2f);
  EXPECT_EQ(list.Get("Fill-square").clip, nullptr);
  // An id that is not found yields an entry without clip and vibration, so callers check the clip
  // and not the entry.
  EXPECT_EQ(list.Get("").vibration, HapticsManager::Mode::None);
}

TEST_F(SFXTest, PrintNamesListsEveryEntryWithItsClipFile) {
  engine::Log::Capture capture;
  // A list of its own, since printing does not need the shared one.
  SFXList list;
  list.sfxList = {Item("fill-square", 0.1f), Item("silent", 0)};
  list.PrintNames();
  // The whole list is one log entry with line breaks in it, not an entry for each sound.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text,
            "Songs list log\nfill-square (fill-square.wav)\nsilent (no audio file assigned)");
}

// --- the asset ---

TEST(SFXListAsset, TheShippedListHasEverySoundIdWithAClip) {
  // Clears the shared list, so that the next access loads the real file.
  SFXList::SetInstance(nullptr);
  engine::Log::Capture capture;
  SFXList* list = SFXList::Instance();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
  std::set<std::string> ids;
  for (auto& item : list->sfxList) ids.insert(item.name);
  // The set drops repeated names, so it is smaller than the list as soon as one occurs twice.
  EXPECT_EQ(ids.size(), list->sfxList.size()) << "an id twice";
  for (std::string_view id : SFXItems::ALL) {
    const auto& item = list->Get(id);
    ASSERT_NE(item.clip, nullptr) << id;
    EXPECT_GT(item.clip->length(), 0.0f) << id;
    EXPECT_GT(item.settings.volume, 0.0f) << id;
    EXPECT_FALSE(item.settings.loop) << id;
  }
  // With unique names and each id found above, equal sizes mean that the list holds no sound
  // beyond the known ids.
  EXPECT_EQ(list->sfxList.size(), SFXItems::ALL.size());
  SFXList::SetInstance(nullptr);
}

TEST(SFXListAsset, DamagedEntriesAreSkippedAndTheRestKept) {
  engine::Log::Capture capture;
  auto list = SFXList::Parse(R"({"sfxList": [
      {"name": "a", "settings": {"volume": 0.5, "pitch": "high", "loop": true}, "vibration": 3},
      {"clip": "Sounds/fill-square.wav"},
      7,
      {"name": "b", "clip": 12, "vibration": "Buzz"},
      {"name": "c", "clip": null, "vibration": "HeavyImpact"}
    ], "logCalls": true})",
                             "test");
  ASSERT_TRUE(list);
  // Of five entries the one without a name and the bare number are dropped; the others stay, even
  // with unusable fields.
  ASSERT_EQ(list->sfxList.size(), 3u);
  EXPECT_TRUE(list->logCalls);
  const auto& a = list->Get("a");
  EXPECT_EQ(a.settings.volume, 0.5f);
  // The text in place of a number costs only this field, which falls back to 1; volume and loop
  // from the same settings are kept.
  EXPECT_EQ(a.settings.pitch, 1.0f);
  EXPECT_TRUE(a.settings.loop);
  // A vibration may be given as a number or by name: 3 is Warning here, while "HeavyImpact" is
  // read as text further down. An unknown name such as "Buzz" becomes None.
  EXPECT_EQ(a.vibration, HapticsManager::Mode::Warning);
  EXPECT_EQ(list->Get("b").vibration, HapticsManager::Mode::None);
  EXPECT_EQ(list->Get("c").vibration, HapticsManager::Mode::HeavyImpact);
  EXPECT_EQ(list->Get("c").clip, nullptr);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 5u);  // a's settings, two nameless, b twice
}

TEST(SFXListAsset, AMissingOrBrokenListIsAnErrorAndEveryAccessRetries) {
  namespace fs = std::filesystem;
  const fs::path root = test_support::MakeTempDir("nonogram-sfx-list");
  fs::create_directories(root / "Sounds");
  engine::Resources::SetRoot(root.string());
  SFXList::SetInstance(nullptr);
  {
    engine::Log::Capture capture;
    EXPECT_EQ(SFXList::Instance(), nullptr);
    EXPECT_EQ(SFXList::Instance(), nullptr);
    // Two accesses, two errors: a failed load is not remembered, so a list that turns up later can
    // still be found.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
  }
  // The JSON breaks off in the middle of the array. The temporary stream is closed at the end of
  // the statement, so the file is complete on disk before it is read.
  std::ofstream(root / "Sounds" / "SFXList.json") << "{\"sfxList\": [";
  {
    engine::Log::Capture capture;
    EXPECT_EQ(SFXList::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is not a sound list"));
  }
  std::ofstream(root / "Sounds" / "SFXList.json") << R"({"sfxList": [{"name": "x", "clip": "Sounds/x.wav"}]})";
  {
    engine::Log::Capture capture;
    // The same access that failed before now succeeds, without a reset in between.
    SFXList* list = SFXList::Instance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Get("x").clip, nullptr);  // missing clip: logged by the loader, entry kept
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
  }
  // The list from the temporary folder must not stay as the shared one after the folder is gone.
  SFXList::SetInstance(nullptr);
  engine::Resources::SetRoot("");
  fs::remove_all(root);
}

}  // namespace
