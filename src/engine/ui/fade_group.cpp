/*
 * Walks from a node up through its parents and folds the fade groups on the way into one answer:
 * whether input is allowed, or a product of alphas. Both walks share a visitor that skips disabled
 * or dying groups, and both can end early at a group that ignores its parents.
 */
#include "engine/ui/fade_group.h"

#include "engine/node.h"

namespace engine {

namespace {
// Without the vector GetComponents would build: buttons ask every frame.
template <typename Fn>
bool ForEachGroup(const Node* n, Fn fn) {
  for (auto& c : n->components()) {
    auto* ui = dynamic_cast<UiBehaviour*>(c.get());
    if (!ui || ui->uiKind() != UiBehaviour::Kind::FadeGroup || !ui->enabled() || ui->IsBeingDestroyed()) continue;
    if (fn(static_cast<FadeGroup*>(ui))) return true;
  }
  return false;
}
}  // namespace

bool FadeGroup::AllowsInteraction(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    int verdict = 0;  // 1 allowed (stop here), -1 refused
    ForEachGroup(n, [&](FadeGroup* g) {
      // Tested first, so a group that is not interactable refuses even when it also ignores its
      // parents.
      if (!g->interactable) verdict = -1;
      else if (g->ignoreParentGroups) verdict = 1;
      return verdict != 0;
    });
    if (verdict != 0) return verdict > 0;
  }
  return true;
}

float FadeGroup::CombinedAlpha(const Node* node) {
  float a = 1;
  for (const Node* n = node; n; n = n->parent()) {
    bool stop = ForEachGroup(n, [&](FadeGroup* g) {
      a *= g->alpha;
      return g->ignoreParentGroups;
    });
    if (stop) return a;
  }
  return a;
}

}  // namespace engine
