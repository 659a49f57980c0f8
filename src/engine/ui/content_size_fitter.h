#pragma once
// Sizes its node to the preferred size of its content (a layout group's, a
// label's text, an image's picture) along the chosen axes.
#include "engine/component.h"

namespace engine {

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;

  void Fit();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
