/*
 * Fades the consent panel in and out and passes the player's answer from the screen on to its own
 * listeners. Awake hides the panel and subscribes to the answer; the answer then starts the
 * fade-out before it is raised further.
 */
#include "services/consent_manager.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/fade_group.h"
#include "services/consent_screen.h"

void ConsentManager::Awake() {
  if (!consentScreenGroup) consentScreenGroup = GetComponent<engine::FadeGroup>();
  if (auto* screen = consentScreen.Get())
    answer_ = screen->OnGivenConsent.Subscribe([this](bool consent) { GivenConsent(consent); });
  if (auto* group = consentScreenGroup.Get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
}

void ConsentManager::FadeIn() { Fade(1, true); }

engine::RoutineHandle ConsentManager::Fade(float endAlpha, bool interactable, std::function<void()> OnComplete) {
  if (auto* group = consentScreenGroup.Get()) {
    group->interactable = interactable;
    group->blocksRaycasts = interactable;
  }
  // Ends a fade still under way, so two do not set the alpha in turn; the completion callback of
  // the stopped one does not run.
  StopAllRoutines();
  return StartRoutine(FadeRoutine(endAlpha, std::move(OnComplete)));
}

engine::Routine ConsentManager::FadeRoutine(float endAlpha, std::function<void()> onComplete) {
  engine::FadeGroup* group = consentScreenGroup.Get();
  const float start = group ? group->alpha : endAlpha;
  float t = 0;
  while (t < 1) {
    t += fadeTime > 0 ? engine::Time::deltaTime() / fadeTime : 1;
    // The group is fetched anew each frame, as it may go away while the routine is suspended.
    if (auto* g = consentScreenGroup.Get()) g->alpha = start + (endAlpha - start) * std::min(t, 1.0f);
    co_await engine::EndOfFrame{};
  }
  if (onComplete) onComplete();
}

void ConsentManager::GivenConsent(bool consent) {
  // Inert at once: the panel cannot be answered twice while it fades out.
  Fade(0, false);
  OnConsentGiven.Raise(consent);
}
