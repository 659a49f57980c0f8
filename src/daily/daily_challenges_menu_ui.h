#pragma once
// The daily-challenge calendar: a popup with one page per month from January
// 2020 to the current month, swiped and snapped, and a play button that
// starts the chosen day's puzzle. The chosen day keeps its value for the
// whole run, also while the popup is closed. A new run has none: the
// calendar then opens on the current month's default day (today, or day 1
// on the month's last day, when no day of it is closed).
#include <vector>

#include "daily/daily_challenges.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/template.h"
#include "ui/popup_screen.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

class CalenderItem;
class MonthPanel;
class ScrollRectSnap;

class DailyChallengesMenuUI : public PopupScreen {
 public:
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> closeButton;
  // Also closes the popup when set: the dim around the card.
  engine::Ref<engine::Button> dimButton;
  engine::Template<MonthPanel> monthPanelPrefab;
  engine::Ref<engine::Node> monthPanelParent;
  engine::Ref<ScrollRectSnap> monthsListPanel;
  // The play button's caption: "Play 23 December".
  engine::Ref<engine::Label> playCaption;

  std::vector<engine::Ref<MonthPanel>> panels;
  engine::Ref<CalenderItem> SelectedDateItem;

  inline static engine::Ref<DailyChallengesMenuUI> ActiveInstance;

  // Before STARTDATE until a day is chosen.
  static DailyChallenges::DateTime selectedDate() { return selectedDate_; }
  static void SetSelectedDate(DailyChallenges::DateTime date) { selectedDate_ = date; }
  // Forgets the chosen day, as a new run would (tests).
  static void ResetSelectedDate() { selectedDate_ = NO_DATE; }
  static constexpr DailyChallenges::DateTime NO_DATE{std::chrono::year{1}, std::chrono::January, std::chrono::day{1}};

  void SnapToLastSelectedDate();
  void SelectMonthPanel();
  void SelectDate(CalenderItem* date);
  void Play();
  // Closes the popup and shows the main menu again.
  void CloseToMenu();

  // Developer commands, on the month of the page shown: stars every day but
  // the last (one win from its trophy), or stores an empty star set.
  void StarShownMonthButLastDay();
  void ClearShownMonth();

  // Pages kept filled and shown on each side of the current one.
  static constexpr int PAGES_AROUND = 1;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void BuildPages();
  // Fills and shows the pages near `index`, hides the others (nothing draws
  // what cannot be seen).
  void ShowPagesAround(int index);
  void UpdatePlayCaption();

  inline static DailyChallenges::DateTime selectedDate_ = NO_DATE;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> bound_;
  engine::EventToken pageToken_ = 0;
  bool started_ = false;
};
