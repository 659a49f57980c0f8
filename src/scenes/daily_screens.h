#pragma once
// Authoring of the daily challenges: the calendar popup with its month pages
// and day buttons, the end screen after a won day, the trophy screen and the
// one-time introduction over the first daily puzzle.
#include "engine/template.h"

class DailyChallengeEndGameUI;
class DailyChallengeIntroduction;
class DailyChallengesMenuUI;
class LevelManager;
class TrophyScreen;

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace daily_screens {

engine::Template<DailyChallengesMenuUI> CalendarPopup();
engine::Template<TrophyScreen> TrophyScreenTemplate();
engine::Template<DailyChallengeEndGameUI> EndGameTemplate();
// Over the in-game screen, under the popups; hidden until the first daily puzzle.
DailyChallengeIntroduction* BuildIntroduction(engine::Node* parent);

// The menu's daily-challenge and trophies tiles open their screens; the
// daily tile gets its red dot. The level manager gets the end screen.
void Mount(engine::Node* canvas, engine::Button* dailyButton, engine::Button* trophiesButton, LevelManager* level);

}  // namespace daily_screens
