#pragma once
// The game's own controller of the consent panel: keeps it invisible and
// inert until the intro fades it in, and fades it out as the answer passes on.
#include <functional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class FadeGroup;
}
class ConsentScreen;

class ConsentManager : public engine::Component {
 public:
  engine::Ref<ConsentScreen> consentScreen;
  float fadeTime = 0.25f;
  engine::Ref<engine::FadeGroup> consentScreenGroup;
  engine::Event<bool> OnConsentGiven;

  void FadeIn();
  // Interactable and input blocking at once, then the alpha blended linearly
  // from where it is to endAlpha over fadeTime, one step a frame.
  engine::RoutineHandle Fade(float endAlpha, bool interactable, std::function<void()> OnComplete = {});
  void GivenConsent(bool consent);

 protected:
  // At creation rather than on the first frame: the intro may fade the panel
  // in before this component's first update.
  void Awake() override;

 private:
  engine::Routine FadeRoutine(float endAlpha, std::function<void()> onComplete);
  engine::Event<bool>::Subscription answer_;
};
