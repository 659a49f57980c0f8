#pragma once
// Where content sits inside a rectangle: layout groups' child alignment and labels' alignment.
#include "engine/math.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Horizontal fraction (0 left, 1 right) and vertical fraction measured from
// the top (0 top, 1 bottom).
inline Vector2 AnchorFractions(TextAnchor a) {
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace engine
