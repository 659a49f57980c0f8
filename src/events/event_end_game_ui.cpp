/*
 * Plays the end-of-level screen as coroutines that wait for timers, animations and presses of one
 * continue button. What a press does is held in the single subscription `continue_`, so each step
 * installs its handler by replacing the one before. A whole event runs the level and stage
 * sequences one after the other. Handlers that capture a flag by reference point into a suspended
 * coroutine, so they have to be replaced or dropped before it ends.
 */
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
// Awaiters that hold anything with a destructor are named locals here: g++ 12
// destroys a temporary one in a co_await expression twice.

void EventEndGameUI::Trigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

void EventEndGameUI::OnContinue(std::function<void()> action) {
  // Dropped even when the button is gone, so at most one handler is subscribed at a time.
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
  // This handler is live from the start of the level sequence, so a press can start the stage
  // before the portrait is fully revealed.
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
  // Goes first so that a second press cannot open the event screen twice.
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
  if (CompletePortrait* portrait = completePortraitLevel.Get()) {
    engine::RoutineHandle reveal = portrait->StartRoutine(portrait->DespixelateAnimation(picture));
    engine::WaitFor revealed{reveal};
    co_await revealed;
  }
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
  engine::Until pressed{[&stageFinished] { return stageFinished; }};
  co_await pressed;

  Trigger("rewards");
  OnContinue(onContinue);
  // The button is hidden while the cards show, so the sequence makes the final call itself after
  // the last card.
  if (buttonContinue) buttonContinue->node()->SetActive(false);
  co_await engine::Seconds{STEP_SECONDS};
  const std::pair<engine::Ref<EventRewardUI>, int> cards[] = {{coinReward, coins}, {hintReward, hints}};
  for (const auto& [ref, amount] : cards) {
    EventRewardUI* card = ref.Get();
    // With 1500 coins and 0 hints only the coin card appears, reading "+1500"; the hint card is
    // passed over without a wait.
    if (!card || amount <= 0) continue;
    if (card->textComponent) card->textComponent->text = "+" + std::to_string(amount);
    // The card runs its own showing; the screen waits until it has been claimed.
    card->node()->SetActive(true);
    card->StartRoutine(card->ShowAsync());
    // A card that has been destroyed counts as claimed, so the wait cannot hang on it.
    engine::Until claimed{[ref] { return !ref || ref->closed; }};
    co_await claimed;
  }
  if (onContinue) onContinue();
}

engine::Routine EventEndGameUI::EventSequence(engine::TexturePtr picture, int coins, int hints) {
  bool flagA = false, flagB = false;
  engine::RoutineHandle level = StartRoutine(LevelSequence(std::move(picture), [&flagA] { flagA = true; }));
  engine::WaitFor levelDone{level};
  co_await levelDone;
  // A press during the reveal has already set flagA and this wait ends at once; the stage still
  // starts only after the reveal.
  engine::Until continued{[&flagA] { return flagA; }};
  co_await continued;
  engine::RoutineHandle stage = StartRoutine(StageSequence(coins, hints, [&flagB] { flagB = true; }));
  engine::WaitFor stageDone{stage};
  co_await stageDone;
  engine::Until finished{[&flagB] { return flagB; }};
  co_await finished;
  // The handler may still refer to flagB in this frame, so it goes before the coroutine ends.
  continue_ = {};
  Close();
  MainMenuUI::SetVisible(true);
}

// Keeps a later press from reaching a destroyed screen or the flags of its unfinished sequences.
void EventEndGameUI::OnDestroy() { continue_ = {}; }
