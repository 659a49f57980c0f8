#pragma once
// One month page of the calendar: the month's name, its score (starred days
// out of the month's days), its trophy picture and a grid of day buttons
// starting on Sunday.
//
// The page fills itself on demand (Fill): the popup keeps one page per month
// since January 2020, and only the pages near the one shown need their
// pictures and day buttons.
#include <vector>

#include "daily/daily_challenges.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/template.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

class CalenderItem;
class DailyChallengesMenuUI;

class MonthPanel : public engine::Component {
 public:
  engine::Ref<engine::Label> monthNameText;
  engine::Ref<engine::Label> scoreText;
  engine::Ref<engine::Image> trophyImage;
  engine::Ref<engine::Node> calenderParent;
  engine::Template<CalenderItem> calenderElementPrefab;
  // Share of the month's days starred, when authored: the node's right
  // anchor goes from 0 (none) to 1 (all), so a rounded bar keeps its ends.
  engine::Ref<engine::Node> scoreBar;

  engine::Ref<DailyChallengesMenuUI> Parent;
  DailyChallenges::DateTime Month{};
  int DaysInMonth = -1;
  std::vector<engine::Ref<CalenderItem>> calenderItems;
  int latestUnlockedItemIndex = 0;
  int lastSelectedItem = 0;

  // Remembers the popup and the month, awards a trophy whose month is
  // complete; the texts, picture and day buttons come with Fill.
  void Init(DailyChallengesMenuUI* parent, DailyChallenges::DateTime month);
  // Name, score, trophy picture and the day buttons, once.
  void Fill();
  bool IsFilled() const { return DaysInMonth >= 0; }
  void CreateCalender(DailyChallenges::DateTime month);
  void UpdateMonthInformation();
  void UpdateMonthTrophySprite();
  void UpdateDatesInformation();
  void ReleasePictures();
  // Deselects every day of the page, then selects lastSelectedItem.
  void Select();
  // `date` 1 to 31, never past the last open day.
  void Select(int date);
  void SelectChild(CalenderItem* item);
  // The day buttons in day order, blanks not included.
  CalenderItem* Item(int index) const;
};
