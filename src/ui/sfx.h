#pragma once
// Sound effects by id. One SFX component per scene registers itself; every
// sound of the game is played through the static calls, looked up in the
// sound list (SFXList) and sent with its haptic pulse.
//
// Plain sounds at pitch 1 overlap as one-shots on one shared source. Anything
// with its own pitch, a loop, or asked not to share gets a fresh source of
// top priority on the SFX node, removed 0.1 s after its clip ends (a clip
// slowed below pitch 1 ends later); looping ones stay until the SFX node goes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/object.h"
#include "ui/sfx_list.h"

class SFX : public engine::Component {
 public:
  // Board input sounds rise in pitch while the player keeps tapping: one
  // tracker per sound id.
  class PitchCall {
   public:
    explicit PitchCall(std::string sfxId) : sfxId_(std::move(sfxId)) {}
    const std::string& sfxId() const { return sfxId_; }

    int count = 0;
    float startPitch = 1;
    float maxPitch = 2;
    float pitchIncrement = 0.01f;
    float lastCallTime = 0;  // game time of the last play
    float resetTime = 2;     // a longer pause starts over

    // The pitch for this play; counts the play.
    float GetPitch();
    // clamp(startPitch × (1 + pitchIncrement)^count, 0, maxPitch)
    float GetCurrentPitch() const;
    void Reset();

    // Trackers are told apart by the hash of their id.
    bool operator==(const PitchCall& other) const;

   private:
    std::string sfxId_;
  };

  // Shared source for plain one-shot plays; made on first use.
  engine::Ref<engine::AudioSource> defaultSource;
  std::vector<PitchCall> pitchCalls;

  static SFX* Instance() { return instance.Get(); }

  // Warns "No SFX instance in the scene" when no SFX is registered.
  static void Play(std::string_view name, bool useDefaultSource = true, std::optional<float> pitch = std::nullopt);
  static void PlayIncreasingPitch(std::string_view name);

  void PlaySFX(std::string_view name, bool useDefaultSource, std::optional<float> pitch);
  void PlaySFX(const SFXList::SFXListItem& sfxItem, bool useDefaultSource, std::optional<float> pitch);

  // Sources playing one sound each (not the shared one), for tests and dumps.
  std::vector<engine::AudioSource*> PlaySources() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Expiring {
    engine::Ref<engine::AudioSource> source;
    double removeAt = 0;  // real time
  };
  void RemoveFinishedSources();

  std::vector<Expiring> expiring_;
  inline static engine::Ref<SFX> instance;
};

template <>
struct std::hash<SFX::PitchCall> {
  size_t operator()(const SFX::PitchCall& call) const noexcept { return std::hash<std::string>{}(call.sfxId()); }
};
