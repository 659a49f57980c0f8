#include "core/life_indicator.h"

#include <algorithm>

#include "core/life_indicator_icon.h"
#include "engine/node.h"

void LifeIndicator::Set(int totalLifeCount) {
  // One node per heart: whatever number comes in, the row never grows past
  // what the screen can show.
  totalLifeCount = std::clamp(totalLifeCount, 0, MAX_HEARTS);
  // A remotely tuned level may bring more lives than the first one had; the
  // row grows so that every life has its heart.
  while (static_cast<int>(hearts_.size()) < totalLifeCount && heartTemplate) {
    LifeIndicatorIcon* heart = heartTemplate.Instantiate(node());
    if (!heart) break;
    heart->node()->SetActive(true);
    hearts_.emplace_back(heart);
  }
  for (int i = 0; i < static_cast<int>(hearts_.size()); ++i) {
    LifeIndicatorIcon* heart = hearts_[static_cast<size_t>(i)].Get();
    if (!heart) continue;
    // Hearts beyond this level's lives are not part of it.
    heart->node()->SetActive(i < totalLifeCount);
    if (i < totalLifeCount) heart->SetOn(true);
  }
}

void LifeIndicator::SetCurrentLife(int lifeCount) {
  for (int i = 0; i < static_cast<int>(hearts_.size()); ++i)
    if (LifeIndicatorIcon* heart = hearts_[static_cast<size_t>(i)].Get()) heart->SetOn(i < lifeCount);
}
