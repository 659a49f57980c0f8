#pragma once
// One event on the main menu: its icon and name, a badge until the player has
// entered it, and a grey, inert look once it has expired or been concluded.
// A tap opens the entry popup or, once entered, the event screen.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/template.h"
#include "events/nonogram_event.h"

class NonogramEventPopup;
class NonogramEventsUI;

namespace engine {
class Animator;
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

class EventsIcon : public engine::Component {
 public:
  engine::Ref<engine::Image> eventIcon;
  engine::Ref<engine::Node> warningIcon;
  engine::Ref<engine::Label> eventName;
  engine::Ref<engine::Button> button;
  engine::Template<NonogramEventPopup> eventPopup;
  engine::Template<NonogramEventsUI> eventsUI;
  engine::Ref<engine::Animator> animator;
  // The look the icon takes whenever its event is (re)assigned.
  bool isEventExpired = false;

  const NonogramEventPtr& nonogramEvent() const { return _nonogramEvent; }

  void SetEvent(const NonogramEventPtr& evt);
  void SetIcon(const NonogramEventPtr& evt);
  void SetExpired(bool expired);
  void SetNewEventWarning(bool isNewEvent);
  void SetStateAnimation(bool iconActive);
  void OnClick();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  NonogramEventPtr _nonogramEvent;
  engine::Event<>::Subscription click_;
};
