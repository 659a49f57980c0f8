/*
 * Builds one page per month, keeps only those near the current one active, and starts the puzzle
 * of the chosen day. Start builds the pages and snaps to the remembered date; later openings only
 * snap. A swipe arrives through onValueChange, which shows the neighbouring pages and selects on
 * the new one. A chosen cell comes in through SelectDate, which updates the static date and the
 * caption, and Play reads that date. The index in panels equals the month index of
 * DailyChallenges, and page lookup depends on that.
 */
#include "daily/daily_challenges_menu_ui.h"

#include <algorithm>
#include <string>

#include "core/level_manager.h"
#include "daily/calender_item.h"
#include "daily/month_panel.h"
#include "economy/game_settings.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "galleries/asset_loader.h"
#include "galleries/main_menu_ui.h"
#include "helpers/game_clock.h"
#include "helpers/game_debug.h"
#include "localization/translation_manager.h"
#include "progress/level_info.h"
#include "ui/scroll_rect_snap.h"

void DailyChallengesMenuUI::Awake() { ActiveInstance = this; }

void DailyChallengesMenuUI::OnDestroy() {
  for (auto& [button, token] : bound_)
    if (engine::Button* b = button.Get()) b->onClick.Remove(token);
  if (ScrollRectSnap* view = monthsListPanel.Get()) view->onValueChange.Remove(pageToken_);
  // Cleared only while it still points here, so a newer calendar that has taken the slot keeps it.
  if (ActiveInstance.Get() == this) ActiveInstance = nullptr;
}

void DailyChallengesMenuUI::Start() {
  auto bind = [this](const engine::Ref<engine::Button>& ref, auto action) {
    if (engine::Button* b = ref.Get()) bound_.emplace_back(ref, b->onClick.Add(action));
  };
  bind(playButton, [this] { Play(); });
  bind(closeButton, [this] { CloseToMenu(); });
  bind(dimButton, [this] { CloseToMenu(); });
  BuildPages();
  started_ = true;
  // Snapped at once rather than after a short wait, which would show
  // January 2020 for a moment: the first frame already shows the chosen page.
  SnapToLastSelectedDate();
}

void DailyChallengesMenuUI::OnEnable() {
  PopupScreen::OnEnable();
  // The first enable may come before Start has built the pages; Start then does the snapping
  // itself.
  if (started_ && !panels.empty()) SnapToLastSelectedDate();
}

void DailyChallengesMenuUI::BuildPages() {
  engine::Node* parent = monthPanelParent.Get();
  if (!parent || !monthPanelPrefab) {
    GameDebug::LogError("The calendar has no page template or page container", this);
    return;
  }
  const DailyChallenges::DateTime today = GameClock::Today();
  float width = 0;
  for (int m = 0;; ++m) {
    // The first of the month is compared with today: on 15 March the March page is still made, and
    // 1 April ends the loop.
    const DailyChallenges::DateTime month = DailyChallenges::MonthAt(m);
    // At least January 2020, even on a clock set before it.
    if (m > 0 && month > today) break;
    MonthPanel* page = monthPanelPrefab.Instantiate(parent);
    if (!page) break;
    engine::Node* n = page->node();
    n->SetName(std::to_string(static_cast<unsigned>(month.month())) + " " +
               std::to_string(static_cast<int>(month.year())));
    width = n->rect.sizeDelta.x;
    // Side by side from the container's left edge.
    n->rect.anchorMin = n->rect.anchorMax = {0, 0.5f};
    n->rect.pivot = {0.5f, 0.5f};
    // The pivot is the page's centre, hence the half: at width 600, page 2 sits at 600 * 2.5 =
    // 1500. This relies on pages of equal width.
    n->rect.anchoredPosition = {width * (static_cast<float>(m) + 0.5f), 0};
    // Pages start hidden; ShowPagesAround later activates and fills just the ones needed.
    n->SetActive(false);
    page->Init(this, month);
    panels.emplace_back(page);
  }
  // The container spans all pages, using the width of the last one made: 15 pages of 600 give
  // 9000.
  parent->rect.sizeDelta.x = width * static_cast<float>(panels.size());
  if (ScrollRectSnap* view = monthsListPanel.Get()) {
    pageToken_ = view->onValueChange.Add([this](int32_t index) {
      // The page is shown and filled before a day is selected on it.
      ShowPagesAround(index);
      SelectMonthPanel();
    });
  }
}

void DailyChallengesMenuUI::ShowPagesAround(int index) {
  for (size_t i = 0; i < panels.size(); ++i) {
    MonthPanel* page = panels[i].Get();
    if (!page) continue;
    // With one page on each side, index 14 keeps 13, 14 and 15 active; at either end there are
    // only two.
    const bool near = std::abs(static_cast<int>(i) - index) <= PAGES_AROUND;
    // Pages already in the right state are left alone, so filling and releasing happen only when a
    // page appears or disappears.
    if (page->node()->activeSelf() == near) continue;
    page->node()->SetActive(near);
    if (near) {
      // A page filled earlier released its pictures when it was hidden, so its trophy sprite is
      // set again.
      if (page->IsFilled()) page->UpdateMonthTrophySprite();
      page->Fill();
    } else {
      // A page out of sight lets go of its trophy picture; it comes back with the page.
      page->ReleasePictures();
    }
  }
}

void DailyChallengesMenuUI::SnapToLastSelectedDate() {
  if (panels.empty()) return;
  const DailyChallenges::DateTime date = selectedDate();
  int index = 0;
  MonthPanel* page = nullptr;
  // NO_DATE lies before STARTDATE, so a run with no chosen day takes the other branch: the last
  // page, with the day left to the page.
  if (date >= DailyChallenges::STARTDATE) {
    // The clamp covers a chosen date later than the last page, for example after the clock was set
    // back.
    index = std::clamp(DailyChallenges::GetMonthsFromStartDate(date), 0, static_cast<int>(panels.size()) - 1);
    ShowPagesAround(index);
    page = panels[static_cast<size_t>(index)].Get();
    if (page) page->Select(static_cast<int>(static_cast<unsigned>(date.day())));
  } else {
    index = static_cast<int>(panels.size()) - 1;
    ShowPagesAround(index);
    page = panels[static_cast<size_t>(index)].Get();
    if (page) page->Select();
  }
  if (page) page->UpdateMonthInformation();
  if (ScrollRectSnap* view = monthsListPanel.Get()) {
    // Where it already is, there is nothing to glide.
    view->SnapToElement(index, view->currentElement() != index);
  }
}

void DailyChallengesMenuUI::SelectMonthPanel() {
  ScrollRectSnap* view = monthsListPanel.Get();
  if (!view) return;
  const int index = view->currentElement();
  // Guards the vector access against an index from the view that matches no page.
  if (index < 0 || static_cast<size_t>(index) >= panels.size()) {
    GameDebug::LogError("index = " + std::to_string(index) + ", out of bound. ", this);
    return;
  }
  if (MonthPanel* page = panels[static_cast<size_t>(index)].Get()) page->Select();
}

void DailyChallengesMenuUI::SelectDate(CalenderItem* date) {
  // Null clears the chosen cell but leaves the date, so the caption keeps naming the last chosen
  // day while Play refuses to start.
  SelectedDateItem = date;
  if (date) SetSelectedDate(date->Date);
  UpdatePlayCaption();
}

void DailyChallengesMenuUI::UpdatePlayCaption() {
  engine::Label* caption = playCaption.Get();
  if (!caption) return;
  const DailyChallenges::DateTime date = selectedDate();
  // Month names are looked up by number without padding: March uses the key "month-3".
  caption->text = TranslationManager::GetText("play") + " " + std::to_string(static_cast<unsigned>(date.day())) + " " +
                  TranslationManager::GetText("month-" + std::to_string(static_cast<unsigned>(date.month())));
}

// Needs both a live cell and a date in range, because the static date outlives the popup and the
// cell does not have to. Failed checks leave the calendar open.
void DailyChallengesMenuUI::Play() {
  // Only an open day of the calendar can be played (none is open on a clock
  // set before 2020).
  if (!SelectedDateItem || selectedDate() < DailyChallenges::STARTDATE || selectedDate() > GameClock::Today()) {
    GameDebug::LogWarning("No open day is chosen; nothing to play", this);
    return;
  }
  // The day number wraps at LevelsCount: with a count of 30, day 31 would use index 1.
  const int day = static_cast<int>(static_cast<unsigned>(selectedDate().day()));
  // Every month offers the same paintings on the same day numbers.
  const LevelInfo level(GameMode::Default, LevelDifficulty::Hard, day % GameSettings::LevelsCount);
  // Pictures are looked up as a hard level of the Default mode, though the game below starts as
  // DailyChallenge.
  std::shared_ptr<LevelImagesReference> pictures = AssetLoader::GetLevel(level);
  // Tested before anything is hidden or closed, so a failed load leaves the player in the
  // calendar.
  if (!pictures) {
    GameDebug::LogError("No pictures for the daily puzzle " + level.ToString(), this);
    return;
  }
  MainMenuUI::SetVisible(false);
  Close();
  LevelManager::StartGame(GameMode::DailyChallenge, pictures, PortraitSection::All);
}

void DailyChallengesMenuUI::CloseToMenu() {
  Close();
  MainMenuUI::SetVisible(true);
}

void DailyChallengesMenuUI::StarShownMonthButLastDay() {
  ScrollRectSnap* view = monthsListPanel.Get();
  // Without a scroll view the last page, the newest month, stands in for the one shown; with no
  // pages the index is -1 and the next line returns.
  const int index = view ? view->currentElement() : static_cast<int>(panels.size()) - 1;
  if (index < 0 || static_cast<size_t>(index) >= panels.size()) return;
  MonthPanel* page = panels[static_cast<size_t>(index)].Get();
  if (!page) return;
  const int days = DailyChallenges::DaysInMonth(page->Month);
  // Stops one short: a 30-day month gets days 1 to 29. If the last day already has its star, the
  // loop completes the month and EarnedStar awards the trophy.
  for (int d = 1; d < days; ++d) {
    bool wonStar = false, wonTrophy = false;
    DailyChallenges::EarnedStar(page->Month.year() / page->Month.month() / std::chrono::day{static_cast<unsigned>(d)},
                                wonStar, wonTrophy);
  }
  page->UpdateMonthInformation();
}

// Overwrites the month's stars only; a trophy already won is kept in GameSettings and stays.
void DailyChallengesMenuUI::ClearShownMonth() {
  ScrollRectSnap* view = monthsListPanel.Get();
  const int index = view ? view->currentElement() : static_cast<int>(panels.size()) - 1;
  if (index < 0 || static_cast<size_t>(index) >= panels.size()) return;
  if (MonthPanel* page = panels[static_cast<size_t>(index)].Get())
    DailyChallenges::SaveStarsDataForMonth(page->Month, DailyChallenges::StarData{});
}
