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

struct UiBatch {
  int sortOrder = 0;
  int sequence = 0;
  std::vector<UiItem> items;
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

  // Topmost graphic under the point that accepts pointer input.
  static RaycastHit Raycast(Vector2 screenPoint);
  // Every such graphic, topmost first.
  static std::vector<RaycastHit> RaycastAll(Vector2 screenPoint);

  static Rect WorldRectOf(const LayoutTransform& t, Vector2 size, Vector2 pivot);
};

}  // namespace engine
