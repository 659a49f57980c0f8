/*
 * Shows one of two result screens after a daily win and leads on to the calendar, the trophy
 * screen or the main menu. Set picks the screen and sound from wonNewTrophy alone, while Start
 * wires the buttons, each of which closes this popup before the next view appears.
 */
#include "daily/daily_challenge_end_game_ui.h"

#include <string>

#include "daily/daily_challenges.h"
#include "daily/daily_challenges_menu_ui.h"
#include "daily/trophy_resoruces.h"
#include "daily/trophy_screen.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "galleries/main_menu_ui.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"
#include "ui/sfx.h"

void DailyChallengeEndGameUI::Start() {
  auto bind = [this](const engine::Ref<engine::Button>& ref, auto action) {
    // Buttons left unset are skipped; the others are stored with their tokens so OnDestroy can
    // detach each handler.
    if (engine::Button* b = ref.Get()) bound_.emplace_back(ref, b->onClick.Add(action));
  };
  bind(goToDailyButton, [this] {
    Close();
    PopupScreen::Instantiate(dailyMenu);
  });
  bind(goToTrophyRoomButton, [this] {
    Close();
    PopupScreen::Instantiate(trophyScreen);
  });
  for (const auto& skip : skipButtons) {
    bind(skip, [this] {
      Close();
      MainMenuUI::SetVisible(true);
    });
  }
}

void DailyChallengeEndGameUI::OnDestroy() {
  for (auto& [button, token] : bound_)
    if (engine::Button* b = button.Get()) b->onClick.Remove(token);
}

void DailyChallengeEndGameUI::Set(bool /*won*/, bool wonNewTrophy) {
  wasSet = true;
  shownTrophy = wonNewTrophy;
  CanvasTransitionRoot* root = groupTransition.Get();
  if (wonNewTrophy) {
    // The trophy's month comes from the calendar's chosen date, which is static and so readable
    // with the calendar closed. It must still name the won day when Set runs.
    if (engine::Image* image = trophySprite.Get())
      image->sprite = TrophyResoruces::GetTrophySprite(DailyChallengesMenuUI::selectedDate(), true);
    if (root && wonTrophy) root->ShowScreen(wonTrophy->node()->name());
    SFX::Play("level-complete-daily-challenge");
  } else {
    if (root && wonChallenge) root->ShowScreen(wonChallenge->node()->name());
    SFX::Play("complete-challenge-month");
  }
}
