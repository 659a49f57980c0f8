#pragma once
// One shared, seedable pseudo-random generator, and 2D Perlin noise.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static uint32_t NextUInt();
};

// Classic gradient noise; values roughly in [0, 1], 0.5 on integer lattice points.
float PerlinNoise(float x, float y);

}  // namespace engine
