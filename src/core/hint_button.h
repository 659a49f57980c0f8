#pragma once
// The hint switch with its count. While hints are left it switches the hint
// on and off (the board then makes every guess right, one hint each); at 0
// it switches off, shows "+" and becomes the way to get more hints.
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/pointer_events.h"
#include "engine/template.h"

class PopupNotEnoughHints;

namespace engine {
class Animator;
class Label;
class Toggle;
}  // namespace engine

class HintButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  enum class Mode : int32_t { HintMode = 0, PurchaseMode = 1 };

  // Set while authoring.
  engine::Ref<engine::Label> counterText;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Animator> animator;
  engine::Template<PopupNotEnoughHints> purchasePopup;

  Mode mode = Mode::HintMode;

  void SetCounter(int value);
  void OnChangeValue(bool isOn);
  void OnPointerClick(const engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Trigger(const char* name);
  void Bind();

  engine::Ref<engine::Toggle> boundToggle_;
  engine::EventToken toggleToken_ = 0;
  engine::EventToken hintsToken_ = 0;
  engine::EventToken startToken_ = 0;
  // A continued level brings its hint mode back; the toggle shows it.
  void ShowHintMode();
  bool showingMode_ = false;
};
