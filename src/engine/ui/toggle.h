#pragma once
// An on/off control: a click flips isOn and raises onValueChanged. The
// checkmark graphic is enabled while on. In a ToggleGroup, turning one on
// turns the others off.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  // Shown while on.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
