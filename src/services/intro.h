#pragma once
// The first scene's controller. While the logo shows it starts the services
// (SDKInitializer), settles the advertising-consent question (asked once, in
// the game's own panel, and only while the remote switch allows it), waits
// for every service to report, signs in to the achievements service and loads
// "Onboarding" on the first run, "Game" afterwards.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
}
class ConsentManager;

class Intro : public engine::Component {
 public:
  // The sign-in: calls its argument once with whether the player is signed
  // in. The scene sets it to the achievements service's start; without it
  // the player counts as signed in at once.
  using SignIn = std::function<void(std::function<void(bool)> onFinish)>;

  static constexpr const char* GAME_SCENE = "Game";
  static constexpr const char* ONBOARDING_SCENE = "Onboarding";
  // How long the intro waits for the services before it goes on without the
  // ones that never reported (named in a warning), in seconds.
  static constexpr float SERVICES_WAIT_LIMIT = 10.0f;
  static constexpr float NEXT_SCENE_DELAY = 0.25f;

  engine::Ref<ConsentManager> consentManager;
  engine::Ref<engine::Animator> logoAnimator;
  engine::Event<> onConsentGiven;
  SignIn signIn;

  void SetLogoVisible(bool visible);
  void ActivateConsentUI();
  void GivenConsent(bool consent);
  void LoadNextLevel();
  // "Game" once the tutorial was seen (or when there is no tutorial scene),
  // else "Onboarding".
  static std::string NextSceneName();

 protected:
  void Start() override;

 private:
  engine::Routine StartRoutineBody();
  engine::Routine WaitForServices();
  engine::Routine LoadAfterDelay(std::string scene);

  engine::Event<bool>::Subscription answer_;
  bool movingOn_ = false;
};
