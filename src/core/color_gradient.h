#pragma once
// A colour over 0..1 given by keys, blended linearly between them and held
// flat before the first and after the last. The line flashes and the mode
// sweep of the board read their colours from these.
#include <algorithm>
#include <vector>

#include "engine/math.h"

class ColorGradient {
 public:
  struct Key {
    float time = 0;
    engine::Color color;
  };

  ColorGradient() = default;
  // Keys in any order; they are kept sorted by time.
  ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {  // NOLINT: reads well in authoring
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  }

  // Transparent when there are no keys.
  engine::Color Evaluate(float t) const {
    if (keys_.empty()) return engine::Color::Clear();
    if (t <= keys_.front().time) return keys_.front().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
      const Key& b = keys_[i];
      if (t > b.time) continue;
      const Key& a = keys_[i - 1];
      const float span = b.time - a.time;
      return engine::Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.f);
    }
    return keys_.back().color;
  }

  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};
