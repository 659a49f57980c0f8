#include "events/event_end_game_ui.h"

void EventEndGameUI::SetCompletedLevel(engine::TexturePtr picture) {
  shown = Shown::Level;
  highRes = std::move(picture);
}

void EventEndGameUI::SetCompletedStage(engine::TexturePtr picture, engine::TexturePtr cover, int coins, int hints) {
  shown = Shown::Stage;
  highRes = std::move(picture);
  coverImage = std::move(cover);
  coinsReward = coins;
  hintsReward = hints;
}

void EventEndGameUI::SetCompletedEvent(engine::TexturePtr picture, engine::TexturePtr cover, int coins, int hints) {
  shown = Shown::Event;
  highRes = std::move(picture);
  coverImage = std::move(cover);
  coinsReward = coins;
  hintsReward = hints;
}
