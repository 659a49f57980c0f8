#pragma once
// Alpha and input flags for a whole subtree: the alpha multiplies every
// graphic below; blocksRaycasts false lets the pointer pass through them;
// interactable false turns buttons and toggles below inert. A group with
// ignoreParentGroups starts afresh instead of combining with the groups above.
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Node;

class FadeGroup : public UiBehaviour {
 public:
  FadeGroup() : UiBehaviour(Kind::FadeGroup) {}

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  // While the subtree fades (alpha below 1) or its node scales, draw it as one
  // picture made at rest where the renderer can (a popup's card, a screen
  // fading out): one blend a frame instead of all of its pieces. At rest it
  // is drawn as usual, pixel for pixel.
  bool drawAsLayer = false;

  // Whether the groups on `node` and above allow interaction.
  static bool AllowsInteraction(const Node* node);
  // Combined alpha of the groups on `node` and above.
  static float CombinedAlpha(const Node* node);
};

}  // namespace engine
