#pragma once
// One day button of a month page: its number, a star once the day is won,
// the selection marker. Closed days (after today) cannot be pressed.
#include "daily/daily_challenges.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

class MonthPanel;

class CalenderItem : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Label> dateText;
  engine::Ref<engine::Image> completedBar;
  engine::Ref<engine::Node> playing;
  engine::Ref<engine::Image> completedIcon;
  engine::Ref<engine::Node> selected;
  // Shown behind an open day that has no star yet, and behind a starred day.
  engine::Ref<engine::Node> openMarker;
  engine::Ref<engine::Node> completedMarker;
  engine::Color selectedTextColor = engine::Color::White();
  engine::Color defaultTextColor = engine::Color::Hex(0x1F4FB0);
  engine::Color disabledColorText = engine::Color::Hex(0xB8B0A4);
  // The star keeps its own colour outside the selection.
  engine::Color completedIconColor = engine::Color::Hex(0xE2A437);

  DailyChallenges::DateTime Date{};
  engine::Ref<MonthPanel> ParentPanel;

  // A blank cell before the month's first day.
  void InitEmpty(MonthPanel* parent);
  void Init(MonthPanel* parent, DailyChallenges::DateTime date, bool isUnlocked);
  void ResetState();
  void SetCompleted();
  bool IsCompleted() const { return completed_; }
  void Select();
  void Deselect();
  bool IsSelected() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DefaultColors();
  void DisabledColors();
  void Paint(engine::Color text, engine::Color icon);
  bool IsOpen() const;

  engine::EventToken clickToken_ = 0;
  bool completed_ = false;
  bool initialised_ = false;
};
