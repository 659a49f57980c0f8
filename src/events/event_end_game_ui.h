#pragma once
// The screen after a won event level. A level: the solved picture is revealed,
// then back to the event screen. The last level of a stage: the same, then the
// stage's postcard and its reward cards, then the event screen. The last level
// of the event: both, then the main menu. The screen only shows the amounts;
// the level play controller has paid them.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/texture.h"
#include "ui/popup_screen.h"

class CompletePortrait;
class EventRewardUI;
class NonogramEventsUI;

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class ParticleEffect;
}  // namespace engine

class EventEndGameUI : public PopupScreen {
 public:
  enum class Shown { Nothing, Level, Stage, Event };

  engine::Template<NonogramEventsUI> eventsUI;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Node> finishedLevelElements;
  engine::Ref<engine::Button> buttonContinue;
  engine::Ref<CompletePortrait> completePortraitLevel;
  engine::Ref<engine::Image> stageImage;
  engine::Ref<EventRewardUI> coinReward;
  engine::Ref<EventRewardUI> hintReward;
  engine::Ref<engine::ParticleEffect> particles;

  void SetCompletedLevel(engine::TexturePtr highRes);
  void SetCompletedStage(engine::TexturePtr highRes, engine::TexturePtr coverImage, int coinsReward, int hintsReward);
  void SetCompletedEvent(engine::TexturePtr highRes, engine::TexturePtr coverImage, int coinsReward, int hintsReward);
  void GoBackToEventUI();

  // What it was told to show.
  Shown shown = Shown::Nothing;
  engine::TexturePtr highRes;
  engine::TexturePtr coverImage;
  int coinsReward = 0;
  int hintsReward = 0;

 protected:
  void OnDestroy() override;

 private:
  engine::Routine LevelSequence(engine::TexturePtr highRes, std::function<void()> onContinue);
  engine::Routine StageSequence(int coins, int hints, std::function<void()> onContinue);
  engine::Routine EventSequence(engine::TexturePtr highRes, int coins, int hints);
  void OnContinue(std::function<void()> action);
  void Trigger(const char* name);
  engine::Event<>::Subscription continue_;
};
