/*
 * Flattens the node tree into ordered lists of graphics, used both to draw the UI and to find what
 * a point hits. Collect gives each active root canvas a batch and sends a Walker down its nodes,
 * which hands position, clip and alpha from parent to child. Nested canvases with their own order
 * add batches, and a last sort gives the draw order. Raycasts rebuild these lists and read them
 * backwards. Subtrees that may move as one picture are also noted as layers, which
 * CollectLayerAtRest can walk again without their own scale and fade.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"

namespace engine {

// The pivot is the local origin: size 100 by 40 with pivot (0.5, 0) has corners (-50, 0) and (50,
// 40). A negative scale swaps the corners, so min and fabs keep width and height positive.
Rect UiTree::WorldRectOf(const LayoutTransform& t, Vector2 size, Vector2 pivot) {
  Vector2 a = t.Apply({-size.x * pivot.x, -size.y * pivot.y});
  Vector2 b = t.Apply({size.x * (1 - pivot.x), size.y * (1 - pivot.y)});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect UiItem::LocalToWorld(Rect local) const {
  Vector2 a = transform.Apply(local.min());
  Vector2 b = transform.Apply(local.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// A negative width or height marks a flip while covering the same pixels: x 10 with width 30
// becomes x 40 with width -30.
Rect UiItem::MirroredWorldRect() const {
  Rect r = worldRect;
  if (transform.scale.x < 0) r = {r.xMax(), r.y, -r.width, r.height};
  if (transform.scale.y < 0) r = {r.x, r.yMax(), r.width, -r.height};
  return r;
}

namespace {

// What a node inherits. Visit changes its own copy, so siblings never see each other's clip or
// alpha; the defaults are what a root starts from.
struct WalkState {
  LayoutTransform transform;
  Vector2 size;
  Vector2 pivot;
  bool clipped = false;
  Rect clip;
  float alpha = 1;
  bool raycastable = true;
};

class Walker {
 public:
  // The sequence counter is shared with the caller, so nested canvases and later roots take
  // numbers from the same run.
  Walker(std::vector<UiBatch>& batches, int& sequence) : batches_(batches), sequence_(sequence) {}
  // Walks a layer's subtree as at rest: `root` unscaled, its groups left out.
  void SetRestRoot(const Node* root) { restRoot_ = root; }

  void Visit(Node* n, const WalkState& parent, bool isRoot, size_t batch) {
    // Leaves out the whole subtree, not just this node.
    if (!n->activeInHierarchy()) return;
    WalkState s = parent;
    const bool restRoot = n == restRoot_;
    if (isRoot || n->IsLayoutRoot()) {
      // Roots ignore the inherited position and size, but a layout root below the canvas still
      // inherits clip and alpha.
      s.transform = n->WorldTransform();
      s.size = n->LocalSize();
      s.pivot = n->rect.pivot;
    } else {
      s.size = n->rect.SizeIn(parent.size);
      // The node's pivot is placed within the parent's rectangle and then taken to world space;
      // scales multiply on the way down.
      s.transform = {parent.transform.Apply(n->rect.PivotIn(parent.size, parent.pivot)),
                     restRoot ? parent.transform.scale : parent.transform.scale * n->rect.scale};
      s.pivot = n->rect.pivot;
    }
    FadeGroup* layerGroup = nullptr;

    // One pass over the components: group state first, then graphics in order.
    Graphic* graphics[4];
    int graphicCount = 0;
    bool mask = false;
    for (UiBehaviour* ui : n->uiBehaviours()) {
      if (!ui->enabled() || ui->IsBeingDestroyed()) continue;
      switch (ui->uiKind()) {
        case UiBehaviour::Kind::Graphic:
          // Room for four graphics per node; further ones are not collected.
          if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(ui);
          break;
        case UiBehaviour::Kind::FadeGroup: {
          auto* g = static_cast<FadeGroup*>(ui);
          if (restRoot) break;  // the layer's own alpha is applied when it is blended
          // Layers do not nest: a group inside an open layer is only part of its content, and a
          // walk at rest opens none.
          if (g->drawAsLayer && !restRoot_ && openLayer_ < 0 && !layerGroup) layerGroup = g;
          // Content that ignores its parents' fade cannot be faded with the rest as one picture.
          // The group that opens the layer does not rule itself out, since openLayer_ is set only
          // after this loop.
          if (g->ignoreParentGroups && openLayer_ >= 0) batches_[layerBatch_].layers[static_cast<size_t>(openLayer_)].usable = false;
          if (g->ignoreParentGroups) {
            s.alpha = g->alpha;
            s.raycastable = g->blocksRaycasts;
          } else {
            s.alpha *= g->alpha;
            s.raycastable = s.raycastable && g->blocksRaycasts;
          }
          break;
        }
        case UiBehaviour::Kind::Mask: mask = true; break;
        case UiBehaviour::Kind::Canvas: {
          auto* c = static_cast<Canvas*>(ui);
          if (!isRoot && c->overrideSorting) {
            // Items sent to another batch fall outside the layer's run of items, so the layer
            // cannot stand for them.
            if (openLayer_ >= 0) batches_[layerBatch_].layers[static_cast<size_t>(openLayer_)].usable = false;
            // A drawing layer with its own order: its subtree goes to a batch of its own.
            batches_.emplace_back();
            batches_.back().sortOrder = c->sortOrder;
            batches_.back().sequence = sequence_++;
            // An index, since adding batches may move them in memory. The parameter is this call's
            // own, so siblings stay in the parent's batch.
            batch = batches_.size() - 1;
          }
          break;
        }
        case UiBehaviour::Kind::Camera:
          // A camera below the canvas draws its own subtree into its picture.
          if (!isRoot) return;
          break;
      }
    }

    const bool opensLayer = layerGroup != nullptr;
    if (opensLayer) {
      UiLayer layer;
      layer.node = n;
      layer.group = layerGroup;
      layer.firstItem = batches_[batch].items.size();
      // The parent's state is kept so that CollectLayerAtRest can place the node again without
      // walking down from the canvas.
      layer.parentTransform = parent.transform;
      layer.parentSize = parent.size;
      layer.parentPivot = parent.pivot;
      layer.origin = s.transform.origin;
      layer.scale = n->rect.scale;
      // Includes the fades above as well: a parent at 0.5 and this group at 0.5 give 0.25, while
      // the content at rest starts from 1.
      layer.alpha = s.alpha;
      layer.clipped = parent.clipped;
      layer.clip = parent.clip;
      // A root takes its world transform whole, so its own scale could not be left out at rest.
      layer.usable = !isRoot && !n->IsLayoutRoot();
      batches_[batch].layers.push_back(layer);
      openLayer_ = static_cast<int>(batches_[batch].layers.size() - 1);
      layerBatch_ = batch;
    }

    // Most nodes (layout rows, containers) draw nothing and clip nothing.
    const Rect world = graphicCount > 0 || mask ? UiTree::WorldRectOf(s.transform, s.size, s.pivot) : Rect();
    for (int i = 0; i < graphicCount; ++i) {
      UiItem item;
      item.graphic = graphics[i];
      item.node = n;
      item.transform = s.transform;
      item.size = s.size;
      item.pivot = s.pivot;
      item.worldRect = world;
      // The parent's clip: a mask on this node cuts its children, not its own graphics.
      item.clipped = parent.clipped;
      item.clip = parent.clip;
      item.alpha = s.alpha;
      item.raycastable = s.raycastable;
      batches_[batch].items.push_back(item);
    }
    if (mask) {
      // Nested masks only narrow: a clip over x 0 to 100 and a mask over 60 to 160 leave 60 to
      // 100.
      s.clip = s.clipped ? s.clip.Intersect(world) : world;
      s.clipped = true;
    }
    // Index loop: the list is not changed during the walk, but stay safe if it is.
    const auto& children = n->children();
    // Children come after the node's own graphics and so draw over them.
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i].get(), s, false, batch);
    if (opensLayer) {
      UiLayer& layer = batches_[layerBatch_].layers[static_cast<size_t>(openLayer_)];
      // The subtree's items lie in one unbroken run from firstItem, which the draw pass skips when
      // it draws the layer instead.
      layer.itemCount = batches_[layerBatch_].items.size() - layer.firstItem;
      openLayer_ = -1;
    }
  }

 private:
  std::vector<UiBatch>& batches_;
  int& sequence_;
  const Node* restRoot_ = nullptr;
  int openLayer_ = -1;  // the layer whose subtree is being walked
  size_t layerBatch_ = 0;
};

}  // namespace

void UiTree::Collect(std::vector<UiBatch>& batches, std::vector<int>& order) {
  for (auto& b : batches) {
    b.items.clear();
    b.layers.clear();
  }
  // Keep the batches' storage between frames; only the count changes.
  size_t used = 0;
  // The old batches, emptied above, are handed out again one per root canvas; batches for nested
  // canvases are added fresh.
  std::vector<UiBatch> spare;
  spare.swap(batches);
  batches.reserve(spare.size());
  int sequence = 0;

  // Root canvases in sort order; ties keep enabling order.
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::Enabled())
    if (c->node() && c->node()->activeInHierarchy() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });

  for (Canvas* c : roots) {
    c->Refresh();
    if (used < spare.size()) {
      batches.push_back(std::move(spare[used]));
    } else {
      batches.emplace_back();
    }
    ++used;
    batches.back().sortOrder = c->sortOrder;
    batches.back().sequence = sequence++;
    Walker w(batches, sequence);
    w.Visit(c->node(), WalkState{}, true, batches.size() - 1);
  }

  order.resize(batches.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Sort orders compare across all canvases, nested or not. With roots A and B and C nested in A,
  // all at order 0, the sequence gives A, C, B; with C at 5 it is A, B, C.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (batches[a].sortOrder != batches[b].sortOrder) return batches[a].sortOrder < batches[b].sortOrder;
    return batches[a].sequence < batches[b].sequence;
  });
}

// Visits root as a root, so a Camera on that very node does not end the walk. Batches of nested
// canvases are appended as found, whatever their sort order; a null root adds no items.
void UiTree::CollectSubtree(Node* root, UiBatch& batch) {
  batch.items.clear();
  std::vector<UiBatch> batches;
  batches.push_back(std::move(batch));
  int sequence = 1;
  Walker w(batches, sequence);
  if (root) w.Visit(root, WalkState{}, true, 0);
  // Layers inside a camera's subtree simply follow in discovery order.
  batch = std::move(batches[0]);
  for (size_t i = 1; i < batches.size(); ++i)
    batch.items.insert(batch.items.end(), batches[i].items.begin(), batches[i].items.end());
}

void UiTree::CollectLayerAtRest(const UiLayer& layer, UiBatch& batch) {
  batch.items.clear();
  batch.layers.clear();
  std::vector<UiBatch> batches;
  batches.push_back(std::move(batch));
  int sequence = 1;
  Walker w(batches, sequence);
  w.SetRestRoot(layer.node);
  // Alpha 1 and no clip from above: the draw pass applies the layer's own alpha and clip when it
  // blends the picture. Masks inside the subtree still cut their children.
  WalkState above;
  above.transform = layer.parentTransform;
  above.size = layer.parentSize;
  above.pivot = layer.parentPivot;
  if (layer.node) w.Visit(layer.node, above, false, 0);
  // Only the first batch is kept; a subtree that needs more was marked unusable by the walk that
  // found it.
  batch = std::move(batches[0]);
}

namespace {
// Alpha plays no part, so a graphic faded to nothing can still be hit unless a group stops
// blocking raycasts.
bool Hits(const UiItem& item, Vector2 p) {
  if (!item.graphic->raycastTarget || !item.raycastable) return false;
  if (!item.worldRect.Contains(p)) return false;
  return !item.clipped || item.clip.Contains(p);
}
}  // namespace

RaycastHit UiTree::Raycast(Vector2 screenPoint) {
  // Static so the storage lasts between calls; Collect refills both each time.
  static std::vector<UiBatch> batches;
  static std::vector<int> order;
  Collect(batches, order);
  // Backwards through batches and items, so the graphic drawn last, the topmost, is found first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto& items = batches[*it].items;
    for (auto i = items.rbegin(); i != items.rend(); ++i)
      if (Hits(*i, screenPoint)) return {i->node, i->graphic};
  }
  return {};
}

// The same search without stopping at the first hit: the results run from topmost to bottommost,
// and are empty when nothing is hit.
std::vector<RaycastHit> UiTree::RaycastAll(Vector2 screenPoint) {
  std::vector<UiBatch> batches;
  std::vector<int> order;
  Collect(batches, order);
  std::vector<RaycastHit> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto& items = batches[*it].items;
    for (auto i = items.rbegin(); i != items.rend(); ++i)
      if (Hits(*i, screenPoint)) hits.push_back({i->node, i->graphic});
  }
  return hits;
}

}  // namespace engine
