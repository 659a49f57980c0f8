#pragma once
// The row of hearts that shows the lives left. The hearts are made from the
// template on first use.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/template.h"

class LifeIndicatorIcon;

class LifeIndicator : public engine::Component {
 public:
  // The most hearts the row shows, the most lives a level can have.
  static constexpr int MAX_HEARTS = 10;
  // Set while authoring: one heart, made under this node.
  engine::Template<LifeIndicatorIcon> heartTemplate;

  // Makes the hearts (or the missing ones, when a level has more lives than
  // the row), then lights the first totalLifeCount of them.
  void Set(int totalLifeCount);
  // Heart i is on exactly when i < lifeCount; nothing before the hearts exist.
  void SetCurrentLife(int lifeCount);

  const std::vector<engine::Ref<LifeIndicatorIcon>>& hearts() const { return hearts_; }

 private:
  std::vector<engine::Ref<LifeIndicatorIcon>> hearts_;
};
