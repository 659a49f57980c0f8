#pragma once
// The parent of a group of screens: shows exactly one of them at a time.
// Switching fades the new screen in and every other one out (and, with
// deactivateOnSwitch, deactivates them once faded). Screens are addressed by
// the name of their node.
//
// When created (Awake), a root without authored screens takes every direct
// child that carries a CanvasTransitionAnimator, in child order, and shows
// the first of them unless another initial screen was given. To author other
// values, pass them to the constructor or set the fields on an inactive node
// before activating it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/canvas_transition_animator.h"

class CanvasTransitionRoot : public engine::Component {
 public:
  CanvasTransitionRoot() = default;
  // An empty name shows no screen at creation.
  explicit CanvasTransitionRoot(std::string initialScreen, bool deactivateOnSwitch = true)
      : initialScreen(std::move(initialScreen)), deactivateOnSwitch(deactivateOnSwitch) {}

  // Unset: the name of the first screen, filled in at creation.
  std::optional<std::string> initialScreen;
  bool deactivateOnSwitch = true;
  std::vector<engine::Ref<CanvasTransitionAnimator>> screens;

  // Warns "Screen not found: <name>" and changes nothing when no screen has that name.
  void ShowScreen(std::string_view name);
  // The screen must be one of `screens`.
  void ShowScreen(CanvasTransitionAnimator* screen);
  CanvasTransitionAnimator* FindScreen(std::string_view name) const;
  void HideAll() { HideAll(false); }
  // At once when asked, or when the root is not active in the scene.
  void HideAll(bool immediate);

 protected:
  void Awake() override;

 private:
  void SwitchTo(CanvasTransitionAnimator* screen);
};
