/*
 * Keeps a node's layout in step with the reading direction, on enabling and on each language
 * change while enabled.
 */
#include "localization/right_to_left_mirror.h"

#include <utility>

#include "engine/node.h"
#include "localization/localization_manager.h"

void RightToLeftMirror::OnEnable() {
  Apply();
  changed_ = LocalizationManager::LocalizationChanged.Subscribe([this] { Apply(); });
}

void RightToLeftMirror::Apply() {
  // Flips only on a mismatch, so repeated calls, or a change between two left-to-right languages,
  // leave the layout alone.
  if (LocalizationManager::IsLanguageRightToLeft() != mirrored_) Flip();
}

// Its own inverse: flipping twice gives the authored layout back.
void RightToLeftMirror::Flip() {
  engine::LayoutRect& rect = node()->rect;
  // Saved because the next line overwrites it: anchors 0.1 to 0.3 become 0.7 to 0.9, with min
  // still below max.
  const float min = rect.anchorMin.x;
  rect.anchorMin.x = 1 - rect.anchorMax.x;
  rect.anchorMax.x = 1 - min;
  rect.pivot.x = 1 - rect.pivot.x;
  rect.anchoredPosition.x = -rect.anchoredPosition.x;
  mirrored_ = !mirrored_;
}
