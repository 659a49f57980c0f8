#include "events/event_end_game_ui.h"

#include <string>

#include "engine/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_effect.h"
#include "events/event_reward_ui.h"
#include "events/events_manager.h"
#include "events/nonogram_events_ui.h"
#include "galleries/main_menu_ui.h"
#include "progress/complete_portrait.h"
#include "ui/sfx.h"

namespace {
constexpr float STEP_SECONDS = 0.35f;
}

void EventEndGameUI::Trigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

void EventEndGameUI::OnContinue(std::function<void()> action) {
  continue_ = {};
  if (buttonContinue) continue_ = buttonContinue->onClick.Subscribe(std::move(action));
}

void EventEndGameUI::SetCompletedLevel(engine::TexturePtr picture) {
  shown = Shown::Level;
  highRes = picture;
  StartRoutine(LevelSequence(std::move(picture), [this] { GoBackToEventUI(); }));
}

void EventEndGameUI::SetCompletedStage(engine::TexturePtr picture, engine::TexturePtr cover, int coins, int hints) {
  shown = Shown::Stage;
  highRes = picture;
  coverImage = cover;
  coinsReward = coins;
  hintsReward = hints;
  if (stageImage) stageImage->SetTexture(cover);
  StartRoutine(LevelSequence(std::move(picture), [this, coins, hints] {
    StartRoutine(StageSequence(coins, hints, [this] { GoBackToEventUI(); }));
  }));
}

void EventEndGameUI::SetCompletedEvent(engine::TexturePtr picture, engine::TexturePtr cover, int coins, int hints) {
  shown = Shown::Event;
  highRes = picture;
  coverImage = cover;
  coinsReward = coins;
  hintsReward = hints;
  if (stageImage) stageImage->SetTexture(cover);
  StartRoutine(EventSequence(std::move(picture), coins, hints));
}

void EventEndGameUI::GoBackToEventUI() {
  continue_ = {};
  NonogramEventsUI::Instantiate(eventsUI, EventsManager::playingEvent());
  Close();
}

engine::Routine EventEndGameUI::LevelSequence(engine::TexturePtr picture, std::function<void()> onContinue) {
  OnContinue(std::move(onContinue));
  Trigger("level");
  if (buttonContinue) buttonContinue->node()->SetActive(true);
  if (finishedLevelElements) finishedLevelElements->SetActive(true);
  SFX::Play("level-complete-good-job");
  co_await engine::Seconds{STEP_SECONDS};
  SFX::Play("level-complete-cheers");
  if (CompletePortrait* portrait = completePortraitLevel.Get())
    co_await engine::WaitFor{portrait->StartRoutine(portrait->DespixelateAnimation(picture))};
  if (engine::ParticleEffect* p = particles.Get()) p->Play();
}

engine::Routine EventEndGameUI::StageSequence(int coins, int hints, std::function<void()> onContinue) {
  bool stageFinished = false;
  OnContinue([&stageFinished] { stageFinished = true; });
  Trigger("stage");
  SFX::Play("complete-challenge-month");
  SFX::Play("level-complete-cheers");
  co_await engine::Seconds{STEP_SECONDS};
  SFX::Play("level-complete-daily-challenge");
  if (engine::ParticleEffect* p = particles.Get()) p->Play();
  co_await engine::Until{[&stageFinished] { return stageFinished; }};

  Trigger("rewards");
  OnContinue(onContinue);
  if (buttonContinue) buttonContinue->node()->SetActive(false);
  co_await engine::Seconds{STEP_SECONDS};
  if (EventRewardUI* card = coinReward.Get(); card && coins > 0) {
    if (card->textComponent) card->textComponent->text = "+" + std::to_string(coins);
    co_await engine::WaitFor{StartRoutine(card->ShowAsync())};
  }
  if (EventRewardUI* card = hintReward.Get(); card && hints > 0) {
    if (card->textComponent) card->textComponent->text = "+" + std::to_string(hints);
    co_await engine::WaitFor{StartRoutine(card->ShowAsync())};
  }
  if (onContinue) onContinue();
}

engine::Routine EventEndGameUI::EventSequence(engine::TexturePtr picture, int coins, int hints) {
  bool flagA = false, flagB = false;
  co_await engine::WaitFor{StartRoutine(LevelSequence(std::move(picture), [&flagA] { flagA = true; }))};
  co_await engine::Until{[&flagA] { return flagA; }};
  co_await engine::WaitFor{StartRoutine(StageSequence(coins, hints, [&flagB] { flagB = true; }))};
  co_await engine::Until{[&flagB] { return flagB; }};
  continue_ = {};
  Close();
  MainMenuUI::SetVisible(true);
}

void EventEndGameUI::OnDestroy() { continue_ = {}; }
