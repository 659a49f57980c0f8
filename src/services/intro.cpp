/*
 * Carries start-up through a chain of routines: StartRoutineBody starts the services and settles
 * consent, WaitForServices holds until they finish or time runs out, and LoadNextLevel signs in
 * before the scene loads. Each consent outcome goes through GivenConsent, which raises
 * onConsentGiven and lets the chain continue only once.
 */
#include "services/intro.h"

#include "economy/game_settings.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/animator.h"
#include "progress/onboarding_manager.h"
#include "services/consent_manager.h"
#include "services/consent_screen.h"
#include "services/remote_config_manager.h"
#include "services/sdk_initializer.h"

void Intro::Start() { StartRoutine(StartRoutineBody()); }

void Intro::SetLogoVisible(bool visible) {
  if (auto* animator = logoAnimator.Get()) animator->SetBool("Visible", visible);
}

void Intro::ActivateConsentUI() {
  if (auto* manager = consentManager.Get()) {
    // The panel is built switched off, so the intro's first frame stays light.
    manager->node()->SetActive(true);
    manager->Fade(1, true);
  }
}

engine::Routine Intro::StartRoutineBody() {
  SetLogoVisible(true);
  // Has to come before any GivenConsent call: the initializer receives the event here, and the
  // branch below raises it at once.
  SDKInitializer::Initialize(onConsentGiven);
  if (ConsentScreen::HasConsent()) {
    engine::Log::Info("ALREADY HAD CONSENT");
    GivenConsent(false);
    co_return;
  }
  // The switch read below comes from the remote configuration. A cloud error also ends the wait,
  // since otherwise a failed start could hold the intro here.
  co_await engine::Until{[] {
    return RemoteConfigManager::ConfigLoaded() || !SDKInitializer::CloudInitializationStatus().error.empty();
  }};
  const bool enabled = GameSettings::ConsentScreenEnabled();
  engine::Log::Info(std::string("ConsentScreenEnabled: ") + (enabled ? "True" : "False"));
  if (!ConsentScreen::AskedForConsent() && enabled && consentManager) {
    SetLogoVisible(false);
    ActivateConsentUI();
    // Kept in a member because this routine ends now, while the answer comes later.
    answer_ = consentManager->OnConsentGiven.Subscribe([this](bool consent) { GivenConsent(consent); });
    co_return;
  }
  GivenConsent(false);
}

void Intro::GivenConsent(bool /*consent*/) {
  // The stored answer is what the services read; once is enough.
  if (movingOn_) return;
  movingOn_ = true;
  answer_.Reset();
  onConsentGiven.Raise();
  StartRoutine(WaitForServices());
}

engine::Routine Intro::WaitForServices() {
  const double since = engine::Time::unscaledTimeAsDouble();
  co_await engine::Until{[since] {
    return SDKInitializer::InitializationFinished() ||
           engine::Time::unscaledTimeAsDouble() - since >= SERVICES_WAIT_LIMIT;
  }};
  // Asked again because the wait ends for two reasons, and only the time limit deserves a warning.
  if (!SDKInitializer::InitializationFinished()) {
    std::string waiting;
    auto add = [&](const InitializationStatus& status, const char* name) {
      if (status.done) return;
      if (!waiting.empty()) waiting += ", ";
      waiting += name;
    };
    add(SDKInitializer::SocialInitializationStatus(), "social SDK");
    add(SDKInitializer::CloudInitializationStatus(), "cloud platform");
    add(SDKInitializer::AttributionInitializationStatus(), "attribution");
    add(SDKInitializer::AdNetworkInitializationStatus(), "ad network");
    engine::Log::Warning("SDKS: still not started after " + std::to_string(static_cast<int>(SERVICES_WAIT_LIMIT)) +
                         " s, going on without: " + waiting);
  }
  LoadNextLevel();
}

void Intro::LoadNextLevel() {
  // The sign-in may answer after this component is gone; the reference then yields null and
  // nothing is loaded.
  engine::Ref<Intro> self(this);
  auto onFinish = [self](bool /*signedIn*/) {
    Intro* intro = self.Get();
    if (!intro) return;
    intro->SetLogoVisible(false);
    intro->StartRoutine(intro->LoadAfterDelay(NextSceneName()));
  };
  if (signIn)
    signIn(onFinish);
  else
    onFinish(true);
}

// The name is taken by value, so the routine owns its copy across the wait after the caller's
// temporary has gone.
engine::Routine Intro::LoadAfterDelay(std::string scene) {
  co_await engine::Seconds{NEXT_SCENE_DELAY};
  engine::SceneManager::Load(scene);
}

std::string Intro::NextSceneName() {
  // A build without the tutorial scene goes to the game.
  if (OnboardingManager::AlreadySaw() || !engine::SceneManager::IsRegistered(ONBOARDING_SCENE)) return GAME_SCENE;
  return ONBOARDING_SCENE;
}
