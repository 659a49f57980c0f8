/*
 * Turns a request by name or by pointer into a single switch, which starts the chosen screen's
 * show routine and the hide routine of the other listed screens. The routines are started on this
 * root, and each screen's own transition count settles which of its routines wins.
 */
#include "ui/canvas_transition_root.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

void CanvasTransitionRoot::Awake() {
  if (screens.empty()) {
    for (const auto& child : node()->children())
      if (auto* screen = child->GetComponent<CanvasTransitionAnimator>()) screens.emplace_back(screen);
  }
  // Only an unset name is filled in; a given "" stays and shows nothing, as does a list whose
  // first handle is empty.
  if (!initialScreen) initialScreen = screens.empty() || !screens.front() ? "" : screens.front()->node()->name();
  if (!initialScreen->empty()) ShowScreen(*initialScreen);
  for (auto& screen : screens)
    if (screen) screen->SetParent(this);
}

// With duplicate names the first in list order wins; handles to destroyed screens are skipped.
CanvasTransitionAnimator* CanvasTransitionRoot::FindScreen(std::string_view name) const {
  for (const auto& screen : screens)
    if (screen && screen->node()->name() == name) return screen.Get();
  return nullptr;
}

void CanvasTransitionRoot::ShowScreen(std::string_view name) {
  CanvasTransitionAnimator* screen = FindScreen(name);
  if (!screen) {
    engine::Log::Warning("Screen not found: " + std::string(name), node());
    return;
  }
  SwitchTo(screen);
}

void CanvasTransitionRoot::ShowScreen(CanvasTransitionAnimator* screen) {
  const bool ours = screen && std::any_of(screens.begin(), screens.end(),
                                          [screen](const auto& s) { return s.Get() == screen; });
  if (!ours) {
    engine::Log::Warning("Screen not found: " + node()->name(), node());
    return;
  }
  SwitchTo(screen);
}

void CanvasTransitionRoot::SwitchTo(CanvasTransitionAnimator* screen) {
  // Activation runs the screen's own show routine; the root's runs as well
  // and takes over (same alpha values, so nothing shows twice).
  screen->node()->SetActive(true);
  StartRoutine(screen->ShowRoutine());
  // A copy: a hook run by the switch may edit the list.
  auto others = screens;
  for (auto& other : others)
    if (other && other.Get() != screen) StartRoutine(other->HideRoutine(deactivateOnSwitch));
}

void CanvasTransitionRoot::HideAll(bool immediate) {
  auto all = screens;
  // Below an inactive root no fade would be seen. This path deactivates the screens even when
  // deactivateOnSwitch is false, a setting the fading path follows.
  if (immediate || !node()->activeInHierarchy()) {
    for (auto& screen : all)
      if (screen) screen->HideImmediate();
    return;
  }
  for (auto& screen : all)
    if (screen) StartRoutine(screen->HideRoutine(deactivateOnSwitch));
}
