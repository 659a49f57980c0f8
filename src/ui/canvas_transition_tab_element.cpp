/*
 * Subscribes to a screen's enable and disable events while the tab is enabled, and repaints the
 * tab's graphics on each.
 */
#include "ui/canvas_transition_tab_element.h"

#include "engine/node.h"

void CanvasTransitionTabElement::OnEnable() {
  auto* screen = canvasAnimator.Get();
  if (!screen) return;
  // Remembered separately, so OnDisable removes the tokens from this screen even if canvasAnimator
  // has been changed meanwhile.
  listened_ = screen;
  enableToken_ = screen->onEnable.Add([this] { OnCanvasEnabled(); });
  disableToken_ = screen->onDisable.Add([this] { OnCanvasDisabled(); });
  if (screen->node()->activeInHierarchy()) OnCanvasEnabled(); else OnCanvasDisabled();
}

void CanvasTransitionTabElement::OnDisable() {
  if (auto* screen = listened_.Get()) {
    screen->onEnable.Remove(enableToken_);
    screen->onDisable.Remove(disableToken_);
  }
  listened_.Reset();
}

void CanvasTransitionTabElement::Paint(engine::Color color) {
  for (auto& graphic : targetGraphics)
    if (auto* g = graphic.Get()) g->color = color;
}
