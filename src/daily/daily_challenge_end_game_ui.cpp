#include "daily/daily_challenge_end_game_ui.h"

#include "ui/sfx.h"

void DailyChallengeEndGameUI::Set(bool /*won*/, bool wonNewTrophy) {
  wasSet = true;
  shownTrophy = wonNewTrophy;
  SFX::Play(wonNewTrophy ? "level-complete-daily-challenge" : "complete-challenge-month");
}
