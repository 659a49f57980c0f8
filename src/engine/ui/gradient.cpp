#include "engine/ui/gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode m) : mode(m) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::FromColors(const std::vector<std::pair<float, Color>>& keys, Mode m) {
  std::vector<ColorKey> c;
  std::vector<AlphaKey> a;
  for (auto& [t, color] : keys) {
    c.push_back({color, t});
    a.push_back({color.a, t});
  }
  return Gradient(std::move(c), std::move(a), m);
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  // No keys means "white" / "opaque", as an empty ramp would otherwise be undefined.
  if (colorKeys.empty()) colorKeys = {{Color::White(), 0}};
  if (alphaKeys.empty()) alphaKeys = {{1, 0}};
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& x, auto& y) { return x.time < y.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& x, auto& y) { return x.time < y.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

namespace {
struct Rgb {
  float r, g, b;
  Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
  Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

// Keys are sorted by time. Fixed mode holds each key's value from the key
// before it up to its own time, as the usual engine gradient does.
template <typename Key, typename Get>
auto Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  size_t i = 1;
  while (i < keys.size() && t > keys[i].time) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  if (mode == Gradient::Mode::Fixed) return get(b);
  float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1.f;
  return get(a) + (get(b) - get(a)) * f;
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Rgb c = Sample(colorKeys_, t, mode, [](const ColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
  float a = Sample(alphaKeys_, t, mode, [](const AlphaKey& k) { return k.alpha; });
  return {c.r, c.g, c.b, a};
}

}  // namespace engine
