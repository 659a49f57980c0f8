#pragma once
// A node's rectangle, laid out against its parent's: anchors (fractions of
// the parent), a pivot (fraction of itself), an anchored position (pivot
// offset from the anchor reference point), a size delta (size beyond the
// anchor box) and a scale. Layout units; the canvas root scales them to
// screen pixels, so world rectangles are in screen pixels, origin bottom
// left, y up.
#include "engine/math.h"

namespace engine {

class Node;

struct LayoutTransform {
  Vector2 origin;        // world position of the local origin (the rect's pivot)
  Vector2 scale{1, 1};   // world pixels per local unit
  Vector2 Apply(Vector2 local) const { return origin + local * scale; }
  Vector2 Inverse(Vector2 world) const {
    return {scale.x == 0 ? 0 : (world.x - origin.x) / scale.x, scale.y == 0 ? 0 : (world.y - origin.y) / scale.y};
  }
};

class LayoutRect {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector2 scale{1, 1};

  // Fill the parent, optionally inset by margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
  }
  // Fixed size anchored at one point of the parent (both anchors equal).
  void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotAt = {0.5f, 0.5f}) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
  }

  // Own size in local units, given the parent's size in its local units.
  Vector2 SizeIn(Vector2 parentSize) const {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  }
  // Position of the pivot in the parent's local space (parent pivot at origin).
  Vector2 PivotIn(Vector2 parentSize, Vector2 parentPivot) const {
    Vector2 parentMin = parentSize * parentPivot * -1.f;
    Vector2 aMin = parentMin + parentSize * anchorMin;
    Vector2 aMax = parentMin + parentSize * anchorMax;
    return Vector2{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y} + anchoredPosition;
  }
};

}  // namespace engine
