/*
 * Builds the event screen from stored progress and moves its row to the stage to play next.
 * Instantiate makes the screen and calls SetEvent, which creates one postcard per stage, reports
 * the first stage to showStage and starts SnapRoutine. The play button leaves for the next level,
 * while the close button goes through OnClose and brings the main menu back.
 */
#include "events/nonogram_events_ui.h"

#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "events/events_manager.h"
#include "events/nonogram_event_postcard.h"
#include "events/nonogram_events_state.h"
#include "galleries/main_menu_ui.h"
#include "helpers/game_debug.h"
#include "localization/translation_manager.h"
#include "ui/scroll_rect_snap.h"

NonogramEventsUI* NonogramEventsUI::Instantiate(const engine::Template<NonogramEventsUI>& screenTemplate,
                                                const NonogramEventPtr& evt) {
  NonogramEventsUI* screen = PopupScreen::Instantiate(screenTemplate);
  if (screen) screen->SetEvent(evt);
  return screen;
}

void NonogramEventsUI::Awake() {
  if (playButton) play_ = playButton->onClick.Subscribe([this] { StartNextStage(nonogramEvent); });
  if (closeButton) close_ = closeButton->onClick.Subscribe([this] { Close(); });
}

void NonogramEventsUI::SetEvent(const NonogramEventPtr& evt) {
  if (!evt) return;
  if (eventNameTextComponent) eventNameTextComponent->text = TranslationManager::GetText(evt->eventName);
  nonogramEvent = evt;
  // The level after the last completed one decides the stage; when all are done, this stays on the
  // last stage.
  const int stageId = NonogramEventsState::GetLevelStage(*evt, NonogramEventsState::GetLastPlayedLevel(*evt) + 1);
  // Asked before any postcard is built: building them writes that key.
  bool needToWaitForCompletedAnim = false;
  // Only a stage after the first has a finished postcard before it. The level index passed on
  // counts inside that stage, so a stage of 5 levels asks about level 4.
  if (stageId >= 1) {
    const int prev = stageId - 1;
    const int last = static_cast<int>(evt->eventStages[static_cast<size_t>(prev)].levels.size()) - 1;
    needToWaitForCompletedAnim = !NonogramEventPostcard::AlreadyShownWinLevelAnimation(evt->eventId, prev, last);
  }
  ScrollRectSnap* view = postcardsScrollView.Get();
  engine::Node* content = view && view->content ? view->content.Get() : node();
  for (size_t s = 0; s < evt->eventStages.size(); ++s) {
    NonogramEventPostcard* postcard = postcardPrefab.Instantiate(content);
    if (!postcard) continue;
    postcard->SetEventStage(evt->eventStages[s], evt->eventId, static_cast<int>(s));
    // An index inside the stage plus one is a count: -1 becomes 0 completed levels.
    postcard->SetCompletedLevels(NonogramEventsState::GetLastPlayedLevelOfStage(*evt, static_cast<int>(s)) + 1);
    postcards_.push_back(postcard);
  }
  GameDebug::Log(std::string("NEED TO SHOW: ") + (needToWaitForCompletedAnim ? "True" : "False"));
  if (view && showStage) {
    snapped_ = view->onValueChange.Subscribe([this](int32_t stage) {
      if (showStage) showStage(*this, stage);
    });
    // Called once by hand for the opening stage, as the subscription reports only later changes.
    // The floor of 0 covers an event without stages, whose stageId is -1.
    showStage(*this, std::max(0, stageId));
  }
  StartRoutine(SnapRoutine(stageId, needToWaitForCompletedAnim));
}

// Waits a frame after the postcards are made before moving the row. If stage 1's last win
// animation is still due and stageId is 2, the row jumps to postcard 1, stays about 1.25 seconds,
// then slides to postcard 2; otherwise it slides there directly.
engine::Routine NonogramEventsUI::SnapRoutine(int stageId, bool needToWaitForCompletedAnim) {
  co_await engine::NextFrame{};
  ScrollRectSnap* view = postcardsScrollView.Get();
  if (!view || stageId < 0) co_return;
  if (needToWaitForCompletedAnim) {
    view->SnapToElement(stageId - 1, /*smoothTransition=*/false);
    co_await engine::Seconds{1.25f};
    co_await engine::NextFrame{};
    // Read again because the scroll view may have gone during the wait.
    view = postcardsScrollView.Get();
    if (!view) co_return;
  }
  view->SnapToElement(stageId, /*smoothTransition=*/true);
}

void NonogramEventsUI::StartNextStage(const NonogramEventPtr& evt) {
  // The screen goes at once, without its closing step: the level takes over.
  engine::Node::Destroy(node());
  EventsManager::PlayEventNextLevel(evt);
}

// StartNextStage goes round this step, so starting a level does not bring the menu back from here.
void NonogramEventsUI::OnClose() {
  PopupScreen::OnClose();
  MainMenuUI::SetVisible(true);
}

void NonogramEventsUI::OnDestroy() {
  // The callbacks hold a bare this, so their subscriptions are dropped before the screen goes.
  play_ = {};
  close_ = {};
  snapped_ = {};
}
