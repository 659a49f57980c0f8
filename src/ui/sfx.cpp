/*
 * Plays sounds by id: the static calls find the registered component, look the id up in SFXList
 * and end in the PlaySFX overload that takes an entry. That overload chooses between a one-shot on
 * the shared source and a new source. New sources that do not loop are queued in expiring_ with a
 * removal time, and Update destroys them once real time reaches it. Rising-pitch plays first pass
 * through a PitchCall kept per id in pitchCalls.
 */
#include "ui/sfx.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "helpers/singleton.h"
#include "ui/haptics_manager.h"

namespace {
constexpr float REMOVE_AFTER_CLIP = 0.1f;

// Below pitch 1 a clip plays slower and lasts longer than its length; above
// it the clip ends early and the source simply goes a little late.
double PlayingSeconds(const engine::AudioClipPtr& clip, float pitch) {
  // A 2 s clip counts as 4 s at pitch 0.5 and as 2 s at pitch 1.5. Zero and negative pitch fall
  // back to the plain length, which also avoids dividing by zero.
  const double length = clip ? clip->length() : 0.0;
  return pitch > 0 && pitch < 1 ? length / pitch : length;
}
}  // namespace

// --- PitchCall ---

float SFX::PitchCall::GetPitch() {
  const float now = engine::Time::time();
  if (now - lastCallTime > resetTime) {
    count = 0;
    lastCallTime = 0;
  }
  // Read before the count goes up, so the first play of a run has startPitch itself: with the
  // default fields 1, then 1.01, then 1.0201. A pause of exactly resetTime still continues the
  // run.
  const float pitch = GetCurrentPitch();
  lastCallTime = now;
  ++count;
  return pitch;
}

float SFX::PitchCall::GetCurrentPitch() const {
  // With the default fields the cap of 2 takes hold at count 70, where 1.01^70 is about 2.007.
  // maxPitch must not be negative, because std::clamp needs its bounds in order.
  const float pitch = startPitch * std::pow(1.0f + pitchIncrement, static_cast<float>(count));
  return std::clamp(pitch, 0.0f, maxPitch);
}

void SFX::PitchCall::Reset() {
  lastCallTime = 0;
  count = 0;
}

bool SFX::PitchCall::operator==(const PitchCall& other) const {
  return std::hash<PitchCall>{}(*this) == std::hash<PitchCall>{}(other);
}

// --- SFX ---

void SFX::Awake() {
  if (!ClaimSceneInstance(instance, this)) engine::Log::Warning("Multiple SFX instances in the scene", this);
}

void SFX::OnDestroy() { ReleaseSceneInstance(instance, this); }

void SFX::Play(std::string_view name, bool useDefaultSource, std::optional<float> pitch) {
  SFX* sfx = instance.Get();
  if (!sfx) {
    engine::Log::Warning("No SFX instance in the scene");
    return;
  }
  sfx->PlaySFX(name, useDefaultSource, pitch);
}

void SFX::PlayIncreasingPitch(std::string_view name) {
  SFX* sfx = instance.Get();
  if (!sfx) {
    engine::Log::Warning("No SFX instance in the scene");
    return;
  }
  SFXList* list = SFXList::Instance();
  const SFXList::SFXListItem* item = list ? &list->Get(name) : nullptr;
  // An unknown name gives an entry without a clip, not a null pointer, so the clip test covers
  // both unknown ids and silent entries.
  if (!item || !item->clip) {
    engine::Log::Warning("Clip " + std::string(name) + " not found", sfx);
    return;
  }
  auto it = std::find_if(sfx->pitchCalls.begin(), sfx->pitchCalls.end(),
                         [&](const PitchCall& call) { return call.sfxId() == name; });
  if (it == sfx->pitchCalls.end()) {
    PitchCall call{std::string(name)};
    // Taken from the entry only when the tracker is made; a list loaded later does not alter an
    // existing tracker.
    call.startPitch = item->settings.pitch;
    call.maxPitch = item->settings.pitch + 1;
    sfx->pitchCalls.push_back(std::move(call));
    // push_back may move the whole vector, so the iterator is taken afresh.
    it = sfx->pitchCalls.end() - 1;
  }
  const float pitch = it->GetPitch();
  // Passing a pitch forces a source of its own even though sharing is allowed here; changing the
  // shared source's pitch would bend the other sounds playing on it.
  sfx->PlaySFX(*item, /*useDefaultSource=*/true, pitch);
}

void SFX::PlaySFX(std::string_view name, bool useDefaultSource, std::optional<float> pitch) {
  SFXList* list = SFXList::Instance();
  const SFXList::SFXListItem* item = list ? &list->Get(name) : nullptr;
  if (!item || !item->clip) {
    engine::Log::Warning("Clip " + std::string(name) + " not found", this);
    return;
  }
  if (engine::Application::isDevelopmentBuild() && list->logCalls) engine::Log::Info("called: " + std::string(name));
  PlaySFX(*item, useDefaultSource, pitch);
}

void SFX::PlaySFX(const SFXList::SFXListItem& sfxItem, bool useDefaultSource, std::optional<float> pitch) {
  if (!defaultSource) {
    auto* source = node()->AddComponent<engine::AudioSource>();
    AudioSourceSettings::ApplyDefault(*source);
    defaultSource = source;
  }
  // Copy what we need first: the entry may belong to a list that a handler replaces.
  const engine::AudioClipPtr clip = sfxItem.clip;
  const AudioSourceSettings settings = sfxItem.settings;
  const HapticsManager::Mode vibration = sfxItem.vibration;

  // A one-shot cannot repeat, so a looping entry always gets a source of its own.
  if (!pitch && settings.pitch == 1.0f && useDefaultSource && !settings.loop) {
    // Only the volume is handed over here, which is why entries with another pitch must take the
    // other branch.
    defaultSource->PlayOneShot(clip, settings.volume);
  } else {
    auto* source = node()->AddComponent<engine::AudioSource>();
    // Applied first, so that the clip, priority and pitch set below override what the entry's
    // settings put there.
    settings.Apply(*source);
    source->SetClip(clip);
    source->SetPriority(0);
    if (pitch) source->SetPitch(*pitch);
    source->Play();
    if (!settings.loop) {
      // Uses the source's final pitch, after any override: a 1 s clip at pitch 0.5 is due for
      // removal 2.1 s from now.
      expiring_.push_back({source, engine::Time::unscaledTimeAsDouble() + PlayingSeconds(clip, source->pitch()) +
                                       REMOVE_AFTER_CLIP});
    }
  }
  if (vibration != HapticsManager::Mode::None) HapticsManager::Vibrate(vibration);
}

std::vector<engine::AudioSource*> SFX::PlaySources() const {
  std::vector<engine::AudioSource*> out;
  for (auto* source : node()->GetComponents<engine::AudioSource>())
    if (source != defaultSource.Get() && !source->IsBeingDestroyed()) out.push_back(source);
  return out;
}

void SFX::Update() { RemoveFinishedSources(); }

void SFX::RemoveFinishedSources() {
  // Real time: the clip plays at the device's pace whatever the game's time scale.
  const double now = engine::Time::unscaledTimeAsDouble();
  // Entries whose source has already gone are dropped too, so they cannot hold a wake-up time.
  std::erase_if(expiring_, [now](Expiring& e) {
    engine::AudioSource* source = e.source.Get();
    if (!source) return true;
    if (now < e.removeAt) return false;
    engine::Component::Destroy(source);
    return true;
  });
  // Woken for the next one rather than looked in on.
  double soonest = std::numeric_limits<double>::infinity();
  for (const Expiring& e : expiring_) soonest = std::min(soonest, e.removeAt);
  // Skipped when nothing is waiting, as soonest would still be infinity.
  if (!expiring_.empty()) engine::FrameLoop::WakeIn(soonest - now);
}
