#pragma once
// The screen after a won event level: the solved picture, and for the last
// level of a stage or of the event the stage's cover and its reward. For now
// it records what it was told to show; its sequences and buttons come with
// the event screens.
#include "engine/texture.h"
#include "ui/popup_screen.h"

class EventEndGameUI : public PopupScreen {
 public:
  enum class Shown { Nothing, Level, Stage, Event };

  void SetCompletedLevel(engine::TexturePtr highRes);
  void SetCompletedStage(engine::TexturePtr highRes, engine::TexturePtr coverImage, int coinsReward, int hintsReward);
  void SetCompletedEvent(engine::TexturePtr highRes, engine::TexturePtr coverImage, int coinsReward, int hintsReward);

  Shown shown = Shown::Nothing;
  engine::TexturePtr highRes;
  engine::TexturePtr coverImage;
  int coinsReward = 0;
  int hintsReward = 0;
};
