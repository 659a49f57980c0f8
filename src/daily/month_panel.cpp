/*
 * Builds a month page in two stages and keeps its score, stars and selection current. Init only
 * ties the page to its popup and month; Fill later writes the texts and has CreateCalender make
 * the day buttons, which UpdateDatesInformation then marks from the stored stars. Both Select
 * methods call Fill first, so a page can be selected before it was ever shown. The selection
 * itself belongs to the popup, which SelectChild informs.
 */
#include "daily/month_panel.h"

#include <algorithm>
#include <string>

#include "daily/calender_item.h"
#include "daily/daily_challenges_menu_ui.h"
#include "daily/trophy_resoruces.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "helpers/game_clock.h"
#include "localization/translation_manager.h"

void MonthPanel::Init(DailyChallengesMenuUI* parent, DailyChallenges::DateTime month) {
  Parent = parent;
  Month = DailyChallenges::FirstOfMonth(month);
  DailyChallenges::CheckIfWonTrophy(Month);
}

void MonthPanel::Fill() {
  // DaysInMonth is -1 until CreateCalender sets it, so it doubles as the filled mark and a second
  // call adds no second set of buttons.
  if (IsFilled()) return;
  const unsigned monthNumber = static_cast<unsigned>(Month.month());
  if (engine::Label* name = monthNameText.Get())
    name->text = TranslationManager::GetText("month-" + std::to_string(monthNumber)) + " " +
                 std::to_string(static_cast<int>(Month.year()));
  if (engine::Label* score = scoreText.Get())
    score->text = "0/" + std::to_string(DailyChallenges::DaysInMonth(Month));
  CreateCalender(Month);
  UpdateMonthTrophySprite();
  UpdateDatesInformation();
}

void MonthPanel::CreateCalender(DailyChallenges::DateTime month) {
  Month = DailyChallenges::FirstOfMonth(month);
  DaysInMonth = DailyChallenges::DaysInMonth(Month);
  engine::Node* grid = calenderParent.Get();
  if (!grid) grid = node();

  // Blank cells push day 1 under its weekday: a month that begins on a Wednesday gets three.
  for (int i = 0, blanks = DailyChallenges::WeekDay(Month); i < blanks; ++i) {
    if (CalenderItem* empty = calenderElementPrefab.Instantiate(grid)) {
      empty->node()->SetName("empty");
      empty->InitEmpty(this);
    }
  }

  const DailyChallenges::DateTime today = GameClock::Today();
  const bool wholeMonthOpen = Month.year() < today.year() ||
                              (Month.year() == today.year() && Month.month() < today.month());
  // Assumes every day is open; the first closed day corrects it. On the 10th, day 11 (i = 10) sets
  // both indexes to 9, the button of the 10th. A month still to come gets -1, for which Item
  // returns null, so nothing is selected.
  latestUnlockedItemIndex = DaysInMonth - 1;
  bool foundClosed = false;
  calenderItems.clear();
  for (int d = 1; d <= DaysInMonth; ++d) {
    const int i = d - 1;
    const DailyChallenges::DateTime date = Month.year() / Month.month() / std::chrono::day{static_cast<unsigned>(d)};
    const bool open = wholeMonthOpen || (Month.year() == today.year() && Month.month() == today.month() &&
                                         d <= static_cast<int>(static_cast<unsigned>(today.day())));
    CalenderItem* item = calenderElementPrefab.Instantiate(grid);
    if (!item) continue;
    item->node()->SetName(std::to_string(d));
    item->Init(this, date, open);
    calenderItems.emplace_back(item);
    if (!open && !foundClosed) {
      foundClosed = true;
      latestUnlockedItemIndex = i - 1;
      lastSelectedItem = i - 1;
    }
  }
}

void MonthPanel::UpdateMonthInformation() {
  UpdateMonthTrophySprite();
  UpdateDatesInformation();
}

void MonthPanel::UpdateMonthTrophySprite() {
  if (engine::Image* image = trophyImage.Get())
    image->sprite = TrophyResoruces::GetTrophySprite(Month, DailyChallenges::HasWonTrophyForMonth(Month));
}

void MonthPanel::ReleasePictures() {
  // Fill does nothing on a filled page, so the picture returns only through
  // UpdateMonthTrophySprite.
  if (engine::Image* image = trophyImage.Get()) image->sprite = nullptr;
}

void MonthPanel::UpdateDatesInformation() {
  const DailyChallenges::StarData& stars = DailyChallenges::RetrieveStarsDataForMonth(Month);
  int starred = 0;
  for (size_t i = 0; i < calenderItems.size(); ++i) {
    // Stars are indexed by day number and buttons from 0, hence the 1 added.
    if (!stars[i + 1]) continue;
    ++starred;
    if (CalenderItem* item = calenderItems[i].Get()) item->SetCompleted();
  }
  const int days = DailyChallenges::DaysInMonth(Month);
  if (engine::Label* score = scoreText.Get()) score->text = std::to_string(starred) + "/" + std::to_string(days);
  if (engine::Node* bar = scoreBar.Get()) {
    // With 15 of 30 days starred the anchor lands at 0.5.
    bar->rect.anchorMax.x = static_cast<float>(starred) / static_cast<float>(days);
    bar->SetActive(starred > 0);
  }
}

void MonthPanel::Select() {
  Fill();
  for (auto& ref : calenderItems)
    if (CalenderItem* item = ref.Get(); item && item->IsSelected()) item->Deselect();
  if (CalenderItem* item = Item(lastSelectedItem)) item->Select();
}

void MonthPanel::Select(int date) {
  Fill();
  // Asking for day 20 when the 10th is the last open one gives min(19, 9) = 9.
  lastSelectedItem = std::min(date - 1, latestUnlockedItemIndex);
  Select();
}

void MonthPanel::SelectChild(CalenderItem* item) {
  if (DailyChallengesMenuUI* parent = Parent.Get()) {
    // The popup holds one selected day for all its pages, so the previous button may sit on
    // another page, where Select would not reach it.
    if (CalenderItem* previous = parent->SelectedDateItem.Get(); previous && previous != item) previous->Deselect();
    parent->SelectDate(item);
  }
}

CalenderItem* MonthPanel::Item(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= calenderItems.size()) return nullptr;
  return calenderItems[static_cast<size_t>(index)].Get();
}
