#include "engine/ui/fade_group.h"

#include "engine/node.h"

namespace engine {

bool FadeGroup::AllowsInteraction(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    for (auto* g : n->GetComponents<FadeGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

float FadeGroup::CombinedAlpha(const Node* node) {
  float a = 1;
  for (const Node* n = node; n; n = n->parent()) {
    for (auto* g : n->GetComponents<FadeGroup>()) {
      if (!g->enabled()) continue;
      a *= g->alpha;
      if (g->ignoreParentGroups) return a;
    }
  }
  return a;
}

}  // namespace engine
