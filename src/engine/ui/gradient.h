#pragma once
// A colour ramp over 0..1: colour keys and alpha keys, blended linearly
// between neighbours (or held until the next key in Fixed mode). Outside
// the first and last key the end values hold.
#include <vector>

#include "engine/math.h"

namespace engine {

class Gradient {
 public:
  struct ColorKey {
    Color color;  // alpha ignored; alpha keys carry it
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
  };
  enum class Mode { Blend, Fixed };

  Gradient() = default;  // opaque white everywhere
  Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode = Mode::Blend);
  // Colour and alpha keys at the same times, from full colours.
  static Gradient FromColors(const std::vector<std::pair<float, Color>>& keys, Mode mode = Mode::Blend);

  void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
  const std::vector<ColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<AlphaKey>& alphaKeys() const { return alphaKeys_; }
  Mode mode = Mode::Blend;

  Color Evaluate(float t) const;

 private:
  std::vector<ColorKey> colorKeys_{{Color::White(), 0}, {Color::White(), 1}};
  std::vector<AlphaKey> alphaKeys_{{1, 0}, {1, 1}};
};

}  // namespace engine
