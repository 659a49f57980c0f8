/*
 * Switches one calendar cell between its blank, closed, open, starred and selected looks by
 * toggling nodes and tinting the number and icon. Init clears the completed state, so SetCompleted
 * has to come after it. A press runs Select, which reports to the parent panel, and Deselect works
 * out the colours to return to. The button's interactable flag doubles as the record of whether
 * the day is open, so changing it elsewhere also changes how the cell is painted.
 */
#include "daily/calender_item.h"

#include <string>

#include "daily/month_panel.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace {
void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}
}  // namespace

void CalenderItem::Awake() {
  // The handler captures this, so the token is kept for OnDestroy to remove it.
  if (engine::Button* b = button.Get()) clickToken_ = b->onClick.Add([this] { Select(); });
  // A button made on a page that is not shown wakes only when the page does,
  // after its Init has painted it.
  if (!initialised_) DisabledColors();
}

void CalenderItem::OnDestroy() {
  if (engine::Button* b = button.Get()) b->onClick.Remove(clickToken_);
}

void CalenderItem::InitEmpty(MonthPanel* parent) {
  ParentPanel = parent;
  initialised_ = true;
  if (engine::Label* text = dateText.Get()) text->text.clear();
  if (engine::Button* b = button.Get()) b->interactable = false;
  ResetState();
  Show(openMarker, false);
}

void CalenderItem::Init(MonthPanel* parent, DailyChallenges::DateTime date, bool isUnlocked) {
  ParentPanel = parent;
  initialised_ = true;
  Date = date;
  // Cleared before the colours are set below, because DefaultColors shows the open marker only for
  // a day without a star.
  completed_ = false;
  if (engine::Image* icon = completedIcon.Get()) icon->node()->SetActive(false);
  Show(completedMarker, false);
  if (engine::Label* text = dateText.Get()) {
    text->text = std::to_string(static_cast<unsigned>(date.day()));
    text->node()->SetActive(true);
  }
  if (engine::Button* b = button.Get()) b->interactable = isUnlocked;
  if (isUnlocked) {
    DefaultColors();
  } else {
    DisabledColors();
  }
  ResetState();
}

void CalenderItem::ResetState() {
  Show(selected, false);
  Show(playing, false);
  if (engine::Image* bar = completedBar.Get()) bar->fillAmount = 0;
}

// Does no painting: the icon keeps the tint that Init or the last selection change gave it.
void CalenderItem::SetCompleted() {
  completed_ = true;
  if (engine::Image* icon = completedIcon.Get()) icon->node()->SetActive(true);
  if (engine::Label* text = dateText.Get()) text->node()->SetActive(false);
  Show(completedMarker, true);
  Show(openMarker, false);
}

void CalenderItem::Select() {
  // The panel hears first and the selected look goes on last, so this cell ends up highlighted
  // even if the panel's call deselects it.
  if (MonthPanel* panel = ParentPanel.Get()) panel->SelectChild(this);
  Show(selected, true);
  Paint(selectedTextColor, selectedTextColor);
}

void CalenderItem::Deselect() {
  Show(selected, false);
  if (IsOpen()) {
    DefaultColors();
  } else {
    DisabledColors();
  }
}

bool CalenderItem::IsSelected() const {
  const engine::Node* n = selected.Get();
  return n && n->activeSelf();
}

bool CalenderItem::IsOpen() const {
  // A cell without a button counts as closed.
  const engine::Button* b = button.Get();
  return b && b->interactable;
}

void CalenderItem::DefaultColors() {
  Paint(defaultTextColor, completedIconColor);
  Show(openMarker, !completed_);
}

void CalenderItem::DisabledColors() {
  Paint(disabledColorText, disabledColorText);
  Show(openMarker, false);
}

void CalenderItem::Paint(engine::Color text, engine::Color icon) {
  if (engine::Label* label = dateText.Get()) label->color = text;
  if (engine::Image* image = completedIcon.Get()) image->color = icon;
}
