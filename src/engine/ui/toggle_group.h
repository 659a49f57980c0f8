#pragma once
// Toggles of which at most one is on (exactly one unless allowSwitchOff).
#include <vector>

#include "engine/component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff();
  const std::vector<Toggle*>& Toggles() const { return toggles_; }

  // Toggle only.
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t);

 protected:
  void OnDestroy() override;

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace engine
