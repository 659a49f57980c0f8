#pragma once
// The walk over the UI: every enabled graphic below every enabled canvas, in
// draw order (canvas sort order, then the tree in sibling order), each with
// its layout, the clip of the masks above it and the combined state of its
// fade groups. Drawing and pointer hit tests both read this list, so what
// the player sees is exactly what takes their taps.
#include <vector>

#include "engine/layout_rect.h"
#include "engine/math.h"

namespace engine {

class Graphic;
class Node;

struct UiItem {
  Graphic* graphic = nullptr;
  Node* node = nullptr;
  LayoutTransform transform;  // the node's pivot in screen pixels, pixels per layout unit
  Vector2 size;               // layout units
  Vector2 pivot;
  Rect worldRect;             // screen pixels
  bool clipped = false;
  Rect clip;                  // screen pixels, when clipped
  float alpha = 1;            // product of the fade groups above
  bool raycastable = true;    // no fade group above blocks pointer input

  // A rect in layout units relative to the pivot, to screen pixels.
  Rect LocalToWorld(Rect local) const;
  // worldRect, with a negative width (height) where a negative scale mirrors
  // the node: pictures drawn into it come out mirrored (right-to-left icons).
  Rect MirroredWorldRect() const;
  // The node's own rectangle in layout units relative to the pivot.
  Rect LocalRect() const { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }
};

class FadeGroup;

// A subtree whose fade group asks to be drawn as one picture while it moves
// (FadeGroup::drawAsLayer; the outermost one only): where its items lie in the
// batch and what it needs to be drawn at rest and then moved as one.
struct UiLayer {
  Node* node = nullptr;
  FadeGroup* group = nullptr;
  size_t firstItem = 0, itemCount = 0;  // its items, in order, in the batch
  LayoutTransform parentTransform;      // the walk's state above the node
  Vector2 parentSize, parentPivot;
  Vector2 origin;                       // screen pixels: the point it scales about
  Vector2 scale{1, 1};                  // the node's own scale
  float alpha = 1;                      // every fade group above it and on it
  bool clipped = false;                 // masks above it
  Rect clip;
  // False where one picture cannot stand for it: a canvas with its own order
  // or a fade group that ignores its parents inside, or a root.
  bool usable = true;
};

struct UiBatch {
  int sortOrder = 0;
  int sequence = 0;
  std::vector<UiItem> items;
  std::vector<UiLayer> layers;  // in order of their first items
};

struct RaycastHit {
  Node* node = nullptr;
  Graphic* graphic = nullptr;
  explicit operator bool() const { return node != nullptr; }
};

class UiTree {
 public:
  // Fills `batches` (reused between calls) and `order`, the batch indices in
  // draw order. Lays the root canvases out for the screen first.
  static void Collect(std::vector<UiBatch>& batches, std::vector<int>& order);
  // One subtree laid out from `root` (a layout root: a camera's node), into one batch.
  static void CollectSubtree(Node* root, UiBatch& batch);
  // A layer's items as at rest (its node unscaled, its groups at full alpha,
  // no masks from above), into `batch`.
  static void CollectLayerAtRest(const UiLayer& layer, UiBatch& batch);

  // Topmost graphic under the point that accepts pointer input.
  static RaycastHit Raycast(Vector2 screenPoint);
  // Every such graphic, topmost first.
  static std::vector<RaycastHit> RaycastAll(Vector2 screenPoint);

  static Rect WorldRectOf(const LayoutTransform& t, Vector2 size, Vector2 pivot);
};

}  // namespace engine
