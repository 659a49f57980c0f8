#pragma once
// Authoring of the seasonal events: the menu's row of event icons, the entry
// popup, the event screen with its postcards and their level tiles, and the
// end screen with its reward cards.
#include "engine/template.h"

class EventEndGameUI;
class EventsIcon;
class NonogramEventPopup;
class NonogramEventPostcard;
class NonogramEventPostcardLevel;
class NonogramEventsUI;
class LevelManager;

namespace engine {
class Node;
}

namespace event_screens {

engine::Template<EventsIcon> EventsIconTemplate();
engine::Template<NonogramEventPopup> EntryPopupTemplate();
engine::Template<NonogramEventsUI> EventScreenTemplate();
engine::Template<NonogramEventPostcard> PostcardTemplate();
engine::Template<NonogramEventPostcardLevel> PostcardLevelTemplate();
engine::Template<EventEndGameUI> EndGameTemplate();

// The menu's events row (built empty and inactive by the main menu) gets its
// icons; the level manager gets the end screen.
void Mount(engine::Node* eventsRow, LevelManager* level);

}  // namespace event_screens
