#pragma once
// The one-time introduction to the daily challenges: shown over the first
// daily puzzle, which waits (paused) until its button is pressed. After
// that "dc-intro-shown" holds 1 and it never shows again on this device.
#include <string_view>

#include "daily/daily_keys.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Button;
class FadeGroup;
}  // namespace engine

class DailyChallengeIntroduction : public engine::Component {
 public:
  static constexpr std::string_view SHOWN = DailyChallengeIntroductionKeys::SHOWN;

  engine::Ref<engine::FadeGroup> group;
  engine::Ref<engine::Button> playButton;
  float fadeTime = 0.5f;

  void ShowIntroductionIfNeeded();
  // The introduction's button.
  void Play();
  engine::Routine Fade(float endAlpha, bool interactable);

  // Developer command: the introduction shows again.
  static void DeleteShownFlag();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  engine::EventToken startToken_ = 0;
  bool subscribed_ = false;
  engine::EventToken playToken_ = 0;
  engine::RoutineHandle fade_;
};
